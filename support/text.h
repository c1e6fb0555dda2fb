// Byte texts: NUL-terminated strings in the system's ANSI code page. Nothing
// here decodes characters; every function works on single bytes.
#pragma once

#include <cstddef>

namespace lm {

// The one shared empty text, handed out wherever a result is empty.
extern const char kEmptyText[1];

std::size_t TextLength(const char* text);

// "a"-"z" become "A"-"Z"; every other byte is returned unchanged.
char AsciiUpper(char b);

// Copies src with its NUL; the caller's buffer must hold it.
void CopyText(char* dst, const char* src);

// Copies at most capacity - 1 bytes of src and a NUL. Returns 0 when all of
// src fitted, 1 when it was cut. capacity must be at least 1.
int CopyTextBounded(char* dst, std::size_t capacity, const char* src);

// True when both texts have the same length and the same bytes, each byte
// passed through AsciiUpper first when ignoreCase is set.
bool SameText(const char* a, const char* b, bool ignoreCase);

}  // namespace lm
