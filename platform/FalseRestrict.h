// GCC 12 reports a false overlap (-Wrestrict, its bug 105329) when some strings are joined
// to a literal in an optimised build. These wrap the statements where it arises, and
// nothing else, so that a real report elsewhere is still seen.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define KAMBRIO_FALSE_RESTRICT_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define KAMBRIO_FALSE_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define KAMBRIO_FALSE_RESTRICT_BEGIN
#define KAMBRIO_FALSE_RESTRICT_END
#endif
