#pragma once

#include <unistd.h>

#include "core/shell/UniqueHandle.h"

namespace quillet {

struct FileDescriptorTraits {
    using Native = int;
    static constexpr Native none() { return -1; }
    static bool open(Native fd) { return fd >= 0; }
    static void close(Native fd) { ::close(fd); }
};

// Owns one open file descriptor (a file, a folder, a pipe's end).
using FileDescriptor = UniqueHandle<FileDescriptorTraits>;

} // namespace quillet
