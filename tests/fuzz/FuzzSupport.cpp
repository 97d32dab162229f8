#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

void fuzzCheckFailed (const char* what, const char* file, int line)
{
    std::fprintf (stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}
