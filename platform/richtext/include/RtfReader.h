// Reads RTF into a story: byte tokenizer with a group-state stack; colour and
// font tables in either order, the style sheet, pictures (the shape picture
// preferred), objects by their result, fields by their result, paragraph
// numbering and table rows in either shape (nested tables flattened). Unknown
// words and ignorable destinations are skipped, groups left open at the end
// are closed, numbers are clamped and a bad "\uN" becomes U+FFFD.
//
// Refused, leaving the output untouched: text that is not RTF, groups nested
// deeper than 4096 and a "\binN" that runs past the end.
#pragma once

#include <string>
#include <string_view>

#include "RichText.h"

namespace richtext {

// `fullStream`: the stream is a whole text, so its last "\par" becomes the
// final mark; otherwise (a selection) the text after the last mark is the
// start of the final paragraph, which joins the text after the insertion.
bool ReadRtf(std::string_view rtf, Story* out, bool fullStream, std::string* error = nullptr);

// True when the bytes start like RTF ("{\rtf" after optional blanks).
bool LooksLikeRtf(std::string_view text);

}  // namespace richtext
