#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The client's UTF-8 text as the Windows-1252 bytes a source file holds. A
// character the code page lacks becomes '?', one for each UTF-16 code unit
// it takes, so that every position the client counts still lands on its byte.
std::string windows1252_del_client(std::string_view utf8);

// A document's text split into lines as the reader splits them (CR LF, a
// lone LF or a lone CR ends a line). A position's character is a byte of the
// line: a Windows-1252 byte is one UTF-16 code unit.
class testo_documento {
public:
    explicit testo_documento(std::string_view testo);

    std::size_t righe() const { return inizi_.size(); }
    // Line i (from 0) without its line end; empty past the last.
    std::string_view riga(std::size_t i) const;

private:
    std::string_view testo_;
    std::vector<std::size_t> inizi_;
    std::vector<std::size_t> fini_;
};
