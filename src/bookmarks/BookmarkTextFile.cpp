#include "bookmarks/BookmarkTextFile.h"

#include <cctype>
#include <optional>

#include "bookmarks/BookmarkLabel.h"

namespace {

constexpr char kHeader[] = "<body>";
constexpr char kEndLine[] = "</body>";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
bool IsUtf8Text(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (size_t k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The file's lines, each ended by LF, CR LF or a lone CR: the export writes
// every line break inside a label as \r or \n, so none of them ends a line.
class FileLines {
public:
    explicit FileLines(std::istream& file) : m_file(file) {}

    bool Next(std::string& line) {
        if (m_at == std::string::npos) {
            if (!std::getline(m_file, m_piece)) return false;
            m_at = 0;
        }
        const size_t cr = m_piece.find('\r', m_at);
        line.assign(m_piece, m_at, cr == std::string::npos ? std::string::npos : cr - m_at);
        // A CR that ends the piece is the CR of CR LF, or the file's last character.
        m_at = cr == std::string::npos || cr + 1 == m_piece.size() ? std::string::npos : cr + 1;
        return true;
    }

private:
    std::istream& m_file;
    std::string m_piece;  // up to the next LF
    size_t m_at = std::string::npos;
};

// The integer at the start of the text, white space before it skipped; none
// when no digit follows.
std::optional<int> LeadingCount(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
    return ReadLeadingInt(text);
}

// Where the title starts: after the first blank that directly follows a
// digit, searched from the second character on; none when there is none.
std::optional<size_t> TitleStart(std::string_view head) {
    size_t blank = 1;
    while (blank < head.size() && !(head[blank] == ' ' && IsDigit(head[blank - 1]))) ++blank;
    if (blank >= head.size()) return std::nullopt;
    return blank + 1;
}

// A line the rules read: "<count> <title> #<page>", the page 1 or more or -1
// (the bare '#'); none when the line breaks the rules.
std::optional<BOOKMARKITEM> ParsePlainLine(const std::string& line) {
    const size_t hash = line.rfind('#');
    if (hash == std::string::npos || hash == 0) return std::nullopt;

    size_t tokenEnd = hash;
    while (tokenEnd < line.size() && !IsSpace(line[tokenEnd])) ++tokenEnd;
    std::string token = line.substr(hash, tokenEnd - hash);
    const int page = ReadLeadingInt(std::string_view(token).substr(1));
    if (page <= 0 && page != -1) return std::nullopt;
    if (page == -1) token = "#";

    const std::string_view head = std::string_view(line).substr(0, hash);
    const std::optional<int> count = LeadingCount(head);
    if (!count) return std::nullopt;
    const std::optional<size_t> titleStart = TitleStart(head);
    if (!titleStart) return std::nullopt;
    std::string title(head.substr(*titleStart));
    if (!title.empty() && title.back() == ' ') title.pop_back();
    return BOOKMARKITEM{*count, title + " " + token};
}

// A label that the rules would not give back as it is (no page they accept,
// text after the target, no blank before the '#', the target -1, a line
// break) is written whole and marked by a '#' at the end of its line, with
// backslash, CR and LF written as \\, \r and \n. The rules refuse every line
// that ends in '#' and the plain form never ends in one (a bare '#' is written
// "#-1"), so the files written before read as they always did.
constexpr char kWholeLabelMark = '#';

std::string EscapedLabel(const std::string& label) {
    std::string text;
    text.reserve(label.size() + 1);
    for (const char c : label) {
        if (c == '\\') text += "\\\\";
        else if (c == '\r') text += "\\r";
        else if (c == '\n') text += "\\n";
        else text += c;
    }
    return text;
}

std::string UnescapedLabel(std::string_view text) {
    std::string label;
    label.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
            label += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            ++i;
        } else {
            label += text[i];
        }
    }
    return label;
}

// "<count> <label>#", the label written whole.
std::optional<BOOKMARKITEM> ParseWholeLabelLine(std::string_view line) {
    const std::string_view head = line.substr(0, line.size() - 1);
    const std::optional<int> count = LeadingCount(head);
    if (!count) return std::nullopt;
    const std::optional<size_t> titleStart = TitleStart(head);
    if (!titleStart) return std::nullopt;
    return BOOKMARKITEM{*count, UnescapedLabel(head.substr(*titleStart))};
}

// One bookmark line; none when it breaks the rules.
std::optional<BOOKMARKITEM> ParseBookmarkLine(const std::string& line) {
    if (!line.empty() && line.back() == kWholeLabelMark) return ParseWholeLabelLine(line);
    return ParsePlainLine(line);
}

// The line of one bookmark: its count, a blank and its label as the rules
// read it back, a bare '#' written "#-1"; the label written whole where the
// rules would change it.
std::string LineOfBookmark(const BOOKMARKITEM& item) {
    const std::string count = std::to_string(item.nChild) + " ";
    std::string plain = count + item.strText;
    if (!plain.empty() && plain.back() == '#') plain += "-1";
    const bool oneLine = plain.find_first_of("\r\n") == std::string::npos;
    const std::optional<BOOKMARKITEM> read = ParsePlainLine(plain);
    if (oneLine && read && read->nChild == item.nChild && read->strText == item.strText) return plain;
    return count + EscapedLabel(item.strText) + kWholeLabelMark;
}

}  // namespace

std::string FormatBookmarkFile(const std::vector<BOOKMARKITEM>& list) {
    std::string text = std::string(kHeader) + "\n";
    for (size_t i = 1; i < list.size(); ++i)
        text += LineOfBookmark(list[i]) + "\n";
    return text + kEndLine;
}

int ReadBookmarkLines(std::istream& file, std::vector<BOOKMARKITEM>& records, int* lineNumber) {
    records.clear();
    FileLines lines(file);
    std::string line;
    for (int k = 0; lines.Next(line); ++k) {
        if (k == 0 && line.compare(0, sizeof kByteOrderMark - 1, kByteOrderMark) == 0)
            line.erase(0, sizeof kByteOrderMark - 1);
        if (!IsUtf8Text(line)) {
            if (lineNumber) *lineNumber = k + 1;
            return kNotText;
        }
        if (k == 0) {
            // Only the first six characters are the header; anything after them is ignored.
            line.resize(std::min(line.size(), sizeof kHeader - 1));
            if (line == kHeader) continue;
        }
        if (line.compare(0, sizeof kEndLine - 1, kEndLine) == 0) return 0;
        std::optional<BOOKMARKITEM> record = ParseBookmarkLine(line);
        if (!record) return 1;
        records.push_back(std::move(*record));
    }
    return 1;
}
