#pragma once
// An output stream straight onto a file descriptor, unbuffered: the person's terminal when the
// process's own standard streams carry something else (the log), or a terminal given by a test.

#include <ostream>
#include <streambuf>

#include <unistd.h>

class FileDescriptorBuffer : public std::streambuf {
public:
    explicit FileDescriptorBuffer(int fd)
        : m_fd(fd)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        std::streamsize written = 0;
        while (written < count) {
            ssize_t n = ::write(m_fd, data + written, static_cast<size_t>(count - written));
            if (n <= 0)
                break;
            written += n;
        }
        return written;
    }

private:
    int m_fd;
};

class FileDescriptorStream : public std::ostream {
public:
    explicit FileDescriptorStream(int fd)
        : std::ostream(nullptr)
        , m_buffer(fd)
    {
        rdbuf(&m_buffer);
    }

private:
    FileDescriptorBuffer m_buffer;
};
