#pragma once
#include "imgcore/core/imgcore_api.h"
// Helpers for double-NUL string lists: NUL-terminated entries, then one more NUL.
// An entry is never empty; the empty list is a single NUL.

unsigned _tcszzlen(const char* list);                // entry lengths with their NULs
int _tcszzcmp(const char* a, const char* b);         // entry-wise, case-sensitive; -1/0/1
int _tcszzicmp(const char* a, const char* b);        // entry-wise, ignoring ASCII case
IMGCORE_API char* _tcszzstr(const char* list, const char* key);  // whole entry equal ignoring case
char* _tcszzcpy(char* dst, const char* src);         // with the final NUL (empty: two)
char* _tcszzcat(char* dst, const char* src);         // returns where src was copied
unsigned _tcszznum(const char* list);                // number of entries
char* _tcszzpos(const char* list, int n);            // entry n or the final NUL
char* _tcsistr(const char* text, const char* key);   // substring ignoring ASCII case
IMGCORE_API char* _tcscomma(int value, char* buffer);  // 1234567 -> "1,234,567"
