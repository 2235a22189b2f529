#pragma once
// What lsptool import reads in a SWORD devotional's raw entry itself, around SWORD's own filters:
// where its paragraphs are, which would not survive the filters' plain text, and its scripture
// references. No SWORD.
#include <string>
#include <string_view>
#include <vector>

namespace lampstep {

// Put before each tag that starts or ends a paragraph or breaks a line, so that the plain text
// still shows where paragraphs were: a private-use character (U+E000) that no filter touches.
inline constexpr std::string_view kParagraphMark = "\xEE\x80\x80";

// The raw entry with kParagraphMark before every <p>, </p>, <br>, <div>, </div> (ThML, HTML,
// OSIS), <lb/> (OSIS) and <CM>, <CL> (GBF); tag names in any case.
std::string MarkParagraphs(std::string_view raw);

// The plain text's paragraphs, split at kParagraphMark, with line breaks, tabs and runs of
// blanks made single blanks; empty ones are left out.
std::vector<std::string> PlainParagraphs(std::string_view plain);

// The scripture references of a raw entry in the order they appear, as the markup names them:
// a ThML <scripRef>'s passage attribute, an OSIS <reference>'s osisRef (without a work prefix
// such as "Bible.KJV:"), or else the text between the tags.
std::vector<std::string> ReferenceTexts(std::string_view raw);

}  // namespace lampstep
