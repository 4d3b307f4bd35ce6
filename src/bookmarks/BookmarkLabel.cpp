/*
 * Splits a bookmark label at its last '#' into title, target and page number, reading the number
 * with an atoi-like parser that clamps instead of overflowing.
 */
#include "bookmarks/BookmarkLabel.h"

#include <cctype>
#include <climits>

int ReadLeadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping once past INT_MAX+1 keeps the long long from overflowing yet still lets
        // "-2147483648" come out exact; "99999999999" stops after ten digits and clamps to
        // INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int LabelPageNumber(const std::string& label) {
    const size_t hash = label.rfind('#');
    return ReadLeadingInt(hash == std::string::npos ? std::string_view(label)
                                                    : std::string_view(label).substr(hash + 1));
}

std::string LabelTitle(const std::string& label) {
    const size_t hash = label.rfind('#');
    if (hash == std::string::npos) return label;
    std::string title = label.substr(0, hash);
    // Only one blank goes: "Intro  #5" gives "Intro ".
    if (!title.empty() && title.back() == ' ') title.pop_back();
    return title;
}

std::string LabelTarget(const std::string& label) {
    const size_t hash = label.rfind('#');
    // The target keeps its '#': "A #12" gives "#12".
    if (hash == std::string::npos || hash + 1 == label.size()) return std::string();
    return label.substr(hash);
}
