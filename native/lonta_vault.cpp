#include <cstdio>

int main()
{
    std::puts("usage: lonta-vault info|verify|decrypt FILE | encrypt DOCFILE OUTFILE");
    return 0;
}
