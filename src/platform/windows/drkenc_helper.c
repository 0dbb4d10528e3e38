/* Runs under Wine in the year's FT folder: loads Drake's DRKENCLIB.DLL from
   that folder and, for each print-file path read from standard input (one
   UTF-8 Unix path a line), writes the text the library returns.

   Replies, one per request: "OK <length>\n" followed by that many bytes, or
   "ERR\n". At start "READY\n", or "NOLIB\n" / "NOFUNC\n" and exit.

   The library's function is a Visual Basic declare: an ANSI path, a 32-bit
   integer by reference, and a BSTR holding the ANSI text as its result. */
#include <windows.h>
#include <oleauto.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef BSTR(WINAPI* DecryptFunction)(const char* path, int* value);
typedef WCHAR*(CDECL* DosNameFunction)(const char* unixPath);

static void Reply(const char* line) {
    fputs(line, stdout);
    fflush(stdout);
}

/* The ANSI Windows path of a Unix path; NULL when Windows cannot name it. */
static char* AnsiPathOf(const char* unixPath, DosNameFunction dosName) {
    WCHAR* wide = NULL;
    if (dosName) wide = dosName(unixPath);
    if (!wide) return NULL;
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, NULL, 0, NULL, &lossy);
    char* ansi = size > 0 && !lossy ? (char*)malloc((size_t)size) : NULL;
    if (ansi) WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, size, NULL, &lossy);
    HeapFree(GetProcessHeap(), 0, wide);
    if (ansi && lossy) {
        free(ansi);
        ansi = NULL;
    }
    return ansi;
}

int main(void) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);

    WCHAR folder[MAX_PATH + 32];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) {
        Reply("NOLIB\n");
        return 2;
    }
    if (folder[length - 1] != L'\\') wcscat(folder, L"\\");
    wcscat(folder, L"DRKENCLIB.DLL");
    /* The library's own dependencies are looked for beside it. */
    HMODULE library = LoadLibraryExW(folder, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        Reply("NOLIB\n");
        return 2;
    }
    DecryptFunction decrypt = (DecryptFunction)(void*)GetProcAddress(library, "GETDECRYPTEDSTRINGFROMPRINTFILE");
    if (!decrypt) decrypt = (DecryptFunction)(void*)GetProcAddress(library, "_GETDECRYPTEDSTRINGFROMPRINTFILE@8");
    if (!decrypt) {
        Reply("NOFUNC\n");
        return 3;
    }
    DosNameFunction dosName =
        (DosNameFunction)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name");
    Reply("READY\n");

    static char line[65536];
    while (fgets(line, sizeof line, stdin)) {
        size_t n = strlen(line);
        if (n == 0 || line[n - 1] != '\n') { /* a path too long for the line */
            Reply("ERR\n");
            int c;
            while ((c = getchar()) != EOF && c != '\n') {}
            continue;
        }
        line[n - 1] = '\0';
        char* path = AnsiPathOf(line, dosName);
        if (!path) {
            Reply("ERR\n");
            continue;
        }
        int value = 0;
        BSTR text = decrypt(path, &value);
        free(path);
        const UINT bytes = text ? SysStringByteLen(text) : 0;
        char header[32];
        snprintf(header, sizeof header, "OK %u\n", bytes);
        fputs(header, stdout);
        if (bytes) fwrite(text, 1, bytes, stdout);
        fflush(stdout);
        if (text) SysFreeString(text);
    }
    return 0;
}
