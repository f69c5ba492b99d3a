// lonta-vault: checks, opens and makes vault files from the command line,
// for recovering a backup by hand and for end-to-end tests.

#include "vault/crypto.h"
#include "vault/file_io.h"
#include "vault/os_error.h"
#include "vault/utf8.h"
#include "vault/vault_file.h"
#include "vault/vault_keyring.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

using namespace lonta::vault;

constexpr const char* kUsage = "usage: lonta-vault COMMAND ARGS\n"
                               "\n"
                               "  info FILE                 show the format version and key parameters\n"
                               "  verify FILE               check the password; prints \"ok\"\n"
                               "  decrypt FILE              print the document text\n"
                               "  encrypt DOCFILE OUTFILE   seal a document into a new vault file\n"
                               "\n"
                               "The password is read from the first line of standard input, without\n"
                               "echo when that is a terminal. Exit status is 0 on success and 1 on\n"
                               "failure, with the error code on standard error.\n";

// Thrown to end the program with an error code text.
struct Exit {
    // main prints this on standard error as it stands and returns 1.
    std::string text;
};

#ifdef _WIN32

bool stdin_is_terminal()
{
    return ::_isatty(::_fileno(stdin)) != 0;
}

// Hides typed input for as long as the object lives, then puts the saved console mode back. When
// standard input has no console mode to read, m_active stays false and nothing is changed or
// restored.
class EchoOff {
public:
    EchoOff()
    {
        m_handle = ::GetStdHandle(STD_INPUT_HANDLE);
        m_active = ::GetConsoleMode(m_handle, &m_mode) != 0;
        if (m_active)
            ::SetConsoleMode(m_handle, m_mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    ~EchoOff()
    {
        if (m_active)
            ::SetConsoleMode(m_handle, m_mode);
    }

private:
    HANDLE m_handle = nullptr;
    DWORD m_mode = 0;
    bool m_active = false;
};

#else

bool stdin_is_terminal()
{
    return ::isatty(STDIN_FILENO) != 0;
}

// Global because a signal handler receives nothing but the signal number. It is filled before the
// handlers are installed, and g_echo_off tells whether it has to be restored.
termios g_saved_terminal{};
volatile std::sig_atomic_t g_echo_off = 0;

// Ctrl+C while the password is typed must not leave the terminal silent.
extern "C" void restore_terminal_and_exit(int signal)
{
    if (g_echo_off != 0)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_terminal);
    // Back to the default action and raised again, so the process ends by the signal itself and
    // its parent can tell that from an ordinary exit.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Hides typed input while it lives. The saved settings are global, so just one object may exist at
// a time; ask_password makes one per prompt and ends it on return.
class EchoOff {
public:
    EchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &g_saved_terminal) != 0)
            return;
        // Installed before echo is turned off, so an interrupt after that finds a handler that can
        // restore it.
        std::signal(SIGINT, restore_terminal_and_exit);
        std::signal(SIGTERM, restore_terminal_and_exit);
        termios quiet = g_saved_terminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still shows the newline of Enter, which moves the cursor below the prompt.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH drops input not yet read, so keys pressed before this point do not become part
        // of the password.
        g_echo_off = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0 ? 1 : 0;
    }
    ~EchoOff()
    {
        if (g_echo_off != 0)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_terminal);
        g_echo_off = 0;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
};

#endif

// The first line of standard input without its line ending. The buffer is
// grown by hand so that no stray copy of the password is left behind.
SecretString read_line()
{
    SecretString line;
    std::string& text = line.str();
    text.reserve(256);
    for (;;) {
        const int c = std::getchar();
        // End of input counts as the end of the line: empty input gives an empty password, not an
        // error.
        if (c == EOF || c == '\n')
            break;
        // A push_back on a full string would free the old block with the password still in it.
        // Here the text is copied to a block twice as large, the old one is wiped, and the swap
        // exchanges the two.
        if (text.size() == text.capacity()) {
            std::string bigger;
            bigger.reserve(text.capacity() * 2);
            bigger.assign(text);
            wipe(text);
            text.swap(bigger);
        }
        text.push_back(static_cast<char>(c));
    }
    // Strips the carriage return of a CRLF line, so piped input gives the same password with
    // either line ending.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return line;
}

SecretString ask_password(const char* prompt)
{
    // Piped input gets no prompt and no echo handling; each call just takes the next line.
    if (!stdin_is_terminal())
        return read_line();
    // The prompt goes to standard error, so redirecting the output of decrypt captures the
    // document alone.
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    EchoOff quiet;
    SecretString password = read_line();
#ifdef _WIN32
    // With echo off the console does not show Enter's newline, so it is printed here.
    std::fputs("\n", stderr);
#endif
    return password;
}

SecretString read_password(bool confirm)
{
    SecretString password = ask_password("Password: ");
    // Repeating guards against typing mistakes, so piped input is taken from a single line even
    // when confirm is set.
    if (confirm && stdin_is_terminal()) {
        const SecretString again = ask_password("Repeat password: ");
        if (again.view() != password.view())
            throw Exit{"passwords do not match"};
    }
    return password;
}

VaultFile read_vault(const char* path)
{
    Result<VaultFile> file = read_vault_file(path_from_utf8(path));
    if (!file)
        throw Exit{file.error()};
    return std::move(file).value();
}

OpenedVault open_vault(const char* path)
{
    // Read before the password is asked for, so a wrong path or an unreadable file fails without
    // any typing.
    const VaultFile file = read_vault(path);
    const SecretString password = read_password(false);
    Result<OpenedVault> opened = open_vault_file(file, password.view());
    if (!opened)
        throw Exit{opened.error()};
    return std::move(opened).value();
}

void write_stdout(std::string_view bytes)
{
    // Flushed here because a full disk or closed pipe may show up just when the buffer is written
    // out, and the exit status must still be able to report it.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw Exit{"write_failed:" + os_error_text(last_os_error())};
}

int info(const char* path)
{
    const VaultFile file = read_vault(path);
    // Needs no password. The name of the derivation is fixed text; the version and costs come from
    // the file.
    const std::string text = "version: " + std::to_string(file.version) + "\nkdf: argon2id\nm_cost: "
        + std::to_string(file.kdf.m_cost) + "\nt_cost: " + std::to_string(file.kdf.t_cost)
        + "\np_cost: " + std::to_string(file.kdf.p_cost) + "\n";
    write_stdout(text);
    return 0;
}

int verify(const char* path)
{
    // The result is dropped: open_vault throws on failure, so reaching the next line is the proof.
    open_vault(path);
    write_stdout("ok\n");
    return 0;
}

int decrypt(const char* path)
{
    const OpenedVault opened = open_vault(path);
    // No newline is added, so the output is exactly the document's bytes.
    write_stdout(opened.document.view());
    return 0;
}

int encrypt(const char* document_path, const char* out_path)
{
    // Read before asking for the password, so a typo in a path costs nothing.
    Result<std::string> read = read_whole_file(path_from_utf8(document_path));
    if (!read)
        throw Exit{"read_failed:" + read.error()};
    const SecretString document(std::move(read).value());
    // A document that is not UTF-8 would seal into a file that never opens.
    if (!is_valid_utf8(document.view()))
        throw Exit{"read_failed:stream did not contain valid UTF-8"};

    // A new vault file only: never replace an existing vault or backup.
    const auto target = path_from_utf8(out_path);
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::status(target, ignored)))
        throw Exit{"vault_exists"};

    // Asked twice on a terminal, since a mistyped password would seal the document under one the
    // user does not know.
    const SecretString password = read_password(true);
    Result<VaultKeyring> keyring = new_keyring(password.view());
    if (!keyring)
        throw Exit{keyring.error()};
    const Result<VaultFile> sealed = seal_document(keyring.value(), document.view());
    if (!sealed)
        throw Exit{sealed.error()};
    if (Status written = write_vault_file(target, sealed.value()); !written)
        throw Exit{written.error()};
    return 0;
}

int run(const std::vector<std::string_view>& args)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        write_stdout(kUsage);
        return 0;
    }
    // data() serves as a C string here and below because every view covers a whole null-terminated
    // string, from argv or from main's storage. A view of part of a string would break this.
    if (args.size() == 2 && args[0] == "info")
        return info(args[1].data());
    if (args.size() == 2 && args[0] == "verify")
        return verify(args[1].data());
    if (args.size() == 2 && args[0] == "decrypt")
        return decrypt(args[1].data());
    if (args.size() == 3 && args[0] == "encrypt")
        return encrypt(args[1].data(), args[2].data());
    // A wrong command or argument count prints the usage on standard error and fails, unlike a
    // request for help, which succeeds.
    std::fputs(kUsage, stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The document is printed byte for byte, without CRLF translation.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    // argv is in the ANSI code page; paths are taken as UTF-8 throughout.
    (void)argc;
    (void)argv;
    int count = 0;
    // Null on failure: the loop then does not run, and the empty argument list leads to the usage
    // text.
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> storage;
    for (int i = 1; wide != nullptr && i < count; ++i)
        storage.push_back(path_to_utf8(std::filesystem::path(wide[i])));
    ::LocalFree(wide);
    // Made after storage is complete: a growing vector moves its strings, which could leave
    // earlier views pointing at freed memory.
    std::vector<std::string_view> args(storage.begin(), storage.end());
#else
    std::vector<std::string_view> args(argv + 1, argv + argc);
#endif
    // Failures arrive here as exceptions, so locals such as EchoOff are destroyed on the way and
    // the terminal gets its echo back. Exit does not derive from std::exception and needs its own
    // handler.
    try {
        return run(args);
    } catch (const Exit& exit) {
        std::fprintf(stderr, "%s\n", exit.text.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
