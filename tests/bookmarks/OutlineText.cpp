/*
 * Turns the outline text that djvused prints into pre-order OutlineEntry lists, and turns such
 * lists back into that text. Reader is a recursive-descent parser with one cursor into the string.
 * Peek skips blanks, Expect consumes one character or records a test failure, and Entry counts an
 * entry's children as it recurses into them. Quoted and WriteEntry go the other way, nesting the
 * next nChild entries inside each entry. EntriesOfList reads tree labels, and
 * ExpectDocumentWithOutline checks a written document's outline, chunk order and page count.
 */
#include "bookmarks/OutlineText.h"

#include <gtest/gtest.h>

#include "bookmarks/BookmarkLabel.h"
#include "support/DjvuFixtures.h"

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    std::vector<OutlineEntry> Outline() {
        std::vector<OutlineEntry> entries;
        // After the opening parenthesis, the word that follows is skipped unchecked up to the next
        // blank.
        if (!Expect('(')) return entries;
        while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;  // bookmarks
        while (Peek() == '(') Entry(entries);
        Expect(')');
        return entries;
    }

private:
    void Entry(std::vector<OutlineEntry>& entries) {
        Expect('(');
        // The entry is held by index, not by reference, because the recursive calls push_back and
        // may reallocate the vector.
        const size_t self = entries.size();
        // Elements of a braced list are evaluated left to right, so the first string read is the
        // title and the second is the url.
        entries.push_back({0, String(), String()});
        while (Peek() == '(') {
            ++entries[self].nChild;
            Entry(entries);
        }
        Expect(')');
    }

    // A missing opening quote fails through Expect and gives an empty string. After a backslash,
    // one to three octal digits give one byte, n, t and r give their control characters, and any
    // other character, such as a quote or a backslash, stands for itself.
    std::string String() {
        std::string value;
        if (!Expect('"')) return value;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            char c = m_text[m_pos++];
            if (c == '\\' && m_pos < m_text.size()) {
                c = m_text[m_pos++];
                if (c >= '0' && c <= '7') {
                    int code = c - '0';
                    for (int i = 0; i < 2 && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7'; ++i)
                        code = code * 8 + (m_text[m_pos++] - '0');
                    c = static_cast<char>(code);
                } else if (c == 'n') {
                    c = '\n';
                } else if (c == 't') {
                    c = '\t';
                } else if (c == 'r') {
                    c = '\r';
                }
            }
            value += c;
        }
        // Steps past the closing quote; if the text ended first, the cursor lands beyond size(),
        // which every bound check treats as the end.
        ++m_pos;
        return value;
    }

    char Peek() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }

    bool Expect(char c) {
        if (Peek() == c) {
            ++m_pos;
            return true;
        }
        ADD_FAILURE() << "outline text: expected '" << c << "' at " << m_pos << " in " << m_text;
        // Moving to the end makes Peek return '\0', so every loop driven by it stops.
        m_pos = m_text.size();
        return false;
    }

    const std::string& m_text;
    size_t m_pos = 0;
};

// Only quotes, backslashes and line breaks are escaped; all other bytes go out as they are.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

// i is shared across the recursion, so each call consumes its own entry and then nChild following
// subtrees; for example, {2,A},{0,B},{0,C} writes ("A" .. ("B" ..) ("C" ..)). The loop stops at
// the end of the list when nChild claims more children than remain.
void WriteEntry(const std::vector<OutlineEntry>& entries, size_t& i, std::string& out) {
    const OutlineEntry& entry = entries[i++];
    out += " (" + Quoted(entry.title) + " " + Quoted(entry.url);
    for (int child = 0; child < entry.nChild && i < entries.size(); ++child) WriteEntry(entries, i, out);
    out += ")";
}

}  // namespace

std::vector<OutlineEntry> ParseOutline(const std::string& text) {
    // Blank or empty text means no outline and gives an empty list rather than a failure from
    // Expect.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    return Reader(text).Outline();
}

std::string OutlineSexpr(const std::vector<OutlineEntry>& entries) {
    std::string out = "(bookmarks";
    for (size_t i = 0; i < entries.size();) WriteEntry(entries, i, out);
    return out + ")";
}

std::vector<OutlineEntry> EntriesOfList(const std::vector<BOOKMARKITEM>& list) {
    std::vector<OutlineEntry> entries;
    // Index 0 is the root and is skipped; every other label is split into its title and its
    // target.
    for (size_t i = 1; i < list.size(); ++i)
        entries.push_back({list[i].nChild, LabelTitle(list[i].strText), LabelTarget(list[i].strText)});
    return entries;
}

void ExpectDocumentWithOutline(const std::string& path, const std::vector<OutlineEntry>& outline, int pages) {
    EXPECT_EQ(ParseOutline(fixtures::PrintOutline(path)), outline);
    const std::vector<std::string> chunks = fixtures::TopLevelChunks(path);
    // Asserted before indexing, because the outline chunk must come directly after the directory
    // chunk.
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], "DIRM");
    EXPECT_EQ(chunks[1], "NAVM");
    EXPECT_EQ(fixtures::PageCountOf(path), pages);
}
