#ifndef FOUNDATION_ASSERT_H
#define FOUNDATION_ASSERT_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Stops the process on a broken invariant or a fatal configuration error.

// Writes "Assertion failed: (<expression>), file <source>, function <function>."
// to standard error and ends the process with exit status 1. `source` is the
// source file's name without folder or extension (for example "Config");
// a path with folders and extension is shortened to that form.
[[noreturn]] inline void fatalError(const char* expression, const char* source,
                                    const char* function)
{
    const char* base = source ? source : "";
    if (const char* slash = std::strrchr(base, '/'))
        base = slash + 1;
    const char* dot = std::strrchr(base, '.');
    const int length = dot ? static_cast<int>(dot - base) : static_cast<int>(std::strlen(base));
    std::fprintf(stderr, "Assertion failed: (%s), file %.*s, function %s.\n",
                 expression ? expression : "", length, base, function ? function : "");
    std::fflush(stderr);
    std::exit(1);
}

// Stops the process when `expression` is false, naming it, this source file
// and the enclosing function.
#define ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : fatalError(#expression, __FILE__, __func__))

// As ASSERT, for code that reports under another source name (for example "Config").
#define ASSERT_SOURCE(expression, source) \
    ((expression) ? static_cast<void>(0) : fatalError(#expression, source, __func__))

#endif
