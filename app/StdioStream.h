#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>

// An output stream onto a C stream (stdout, stderr), for the few words the program writes on its
// command line. Including <iostream> sets up std::cout and its kin in every start, and with this
// C++ library that reads in a good part of the library for a program that never writes a word.
class StdioStream final : public std::ostream {
public:
    explicit StdioStream(std::FILE* file) : std::ostream(&buffer_), buffer_(file) {}

private:
    class Buffer final : public std::streambuf {
    public:
        explicit Buffer(std::FILE* file) : file_(file) {}

    protected:
        int_type overflow(int_type c) override {
            if (traits_type::eq_int_type(c, traits_type::eof()))
                return traits_type::not_eof(c);
            return std::fputc(traits_type::to_char_type(c), file_) == EOF ? traits_type::eof() : c;
        }
        std::streamsize xsputn(const char* text, std::streamsize count) override {
            return static_cast<std::streamsize>(
                std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
        }
        int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

    private:
        std::FILE* file_;
    };

    Buffer buffer_;
};
