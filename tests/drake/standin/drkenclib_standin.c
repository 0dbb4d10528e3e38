/* A stand-in for Drake's DRKENCLIB.DLL, for the tests only: files that begin
   with "TVENC1" hold the rest of their bytes XOR 0x5A; the function returns
   them restored as an ANSI BSTR. Other files, or "TVFAIL" ones, give NULL. */
#include <windows.h>
#include <oleauto.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__declspec(dllexport) BSTR WINAPI GETDECRYPTEDSTRINGFROMPRINTFILE(const char* path, int* value) {
    if (value) *value = 0;
    FILE* file = fopen(path, "rb");
    if (!file) return NULL;
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char* bytes = size > 0 ? (char*)malloc((size_t)size) : NULL;
    const size_t read = bytes ? fread(bytes, 1, (size_t)size, file) : 0;
    fclose(file);
    BSTR text = NULL;
    if (read == (size_t)size && size >= 6 && memcmp(bytes, "TVENC1", 6) == 0) {
        for (long i = 6; i < size; ++i) bytes[i] ^= 0x5A;
        text = SysAllocStringByteLen(bytes + 6, (UINT)(size - 6));
    }
    free(bytes);
    return text;
}
