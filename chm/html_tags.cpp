/*
 * Scans a page for tags with one moving position: next finds each '<', skips comments, reads a
 * lower-cased name and then attributes until '>' or the page end. The private helpers all advance
 * the shared position_.
 */
#include "chm/html_tags.h"

#include <cctype>

namespace tt::help {

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A '/' ends a name, so "<br/>" yields "br" and the slash is then skipped as a stray.
bool endsName(char c) { return isBlank(c) || c == '>' || c == '=' || c == '/'; }

}  // namespace

std::optional<std::string> HtmlTag::attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return value;
    return std::nullopt;
}

std::optional<HtmlTag> HtmlTagScanner::next() {
    while (!atEnd()) {
        const std::size_t open = page_.find('<', position_);
        if (open == std::string_view::npos) break;
        position_ = open + 1;
        if (skipComment()) continue;
        HtmlTag tag;
        if (!atEnd() && page_[position_] == '/') {
            tag.name = "/";
            ++position_;
        }
        tag.name += readName();
        for (;;) {
            skipBlanks();
            if (atEnd()) break;
            if (page_[position_] == '>') {
                ++position_;
                break;
            }
            // readName stops without advancing on '/' or '=', so stepping over them here keeps the
            // loop from spinning; every other character starts a key.
            if (page_[position_] == '/' || page_[position_] == '=') {
                ++position_;
                continue;
            }
            std::string key = readName();
            skipBlanks();
            std::string value;
            if (!atEnd() && page_[position_] == '=') {
                ++position_;
                skipBlanks();
                value = readValue();
            }
            tag.attributes.emplace_back(std::move(key), std::move(value));
        }
        // A '<' without a name, as in "a < b", yields no tag, yet everything up to its '>' has
        // already been consumed.
        if (tag.name.empty() || tag.name == "/") continue;
        return tag;
    }
    // Later calls then return no value at once.
    position_ = page_.size();
    return std::nullopt;
}

bool HtmlTagScanner::skipComment() {
    if (page_.substr(position_, 3) != "!--") return false;
    const std::size_t close = page_.find("-->", position_ + 3);
    // A comment without "-->" runs to the end of the page.
    position_ = close == std::string_view::npos ? page_.size() : close + 3;
    return true;
}

std::string HtmlTagScanner::readName() {
    std::string name;
    while (!atEnd() && !endsName(page_[position_])) name += lower(page_[position_++]);
    return name;
}

std::string HtmlTagScanner::readValue() {
    if (atEnd()) return {};
    const char quote = page_[position_];
    // A quoted value may hold blanks and '>'; without its closing quote it runs to the end of the
    // page.
    if (quote == '"' || quote == '\'') {
        const std::size_t close = page_.find(quote, position_ + 1);
        const std::size_t end = close == std::string_view::npos ? page_.size() : close;
        std::string value(page_.substr(position_ + 1, end - position_ - 1));
        position_ = end == page_.size() ? end : end + 1;
        return value;
    }
    std::string value;
    while (!atEnd() && !isBlank(page_[position_]) && page_[position_] != '>')
        value += page_[position_++];
    return value;
}

void HtmlTagScanner::skipBlanks() {
    while (!atEnd() && isBlank(page_[position_])) ++position_;
}

}  // namespace tt::help
