// Placeholder until the shell lands: the app builds and starts nothing yet.
#include <cstdio>

int main()
{
    std::puts("Lonta 0.1.0");
    return 0;
}
