/*
 * Shared helpers of the fuzz targets: a failed check prints its condition and place, then aborts
 * so that either driver sees a crash.
 */
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

void fuzzCheckFailed (const char* what, const char* file, int line)
{
    std::fprintf (stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

bool writeFuzzInputFile (const char* path, const uint8_t* data, size_t size)
{
    const int fd = ::open (path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size)
    {
        const auto written = ::write (fd, data + done, size - done);
        if (written <= 0)
            break;
        done += (size_t) written;
    }
    // False when the close fails or fewer bytes than asked were written.
    return ::close (fd) == 0 && done == size;
}
