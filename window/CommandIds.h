/*
 * Fixed integer identifiers for the reading window's commands, in runs of 101–102, 201–207,
 * 301–304, 401–403 and 501, plus 3051–3054 for the link commands.
 */
#pragma once
// Command identifiers of the reading window's menu and accelerators.
namespace lampstep {

// CM_HELP_INDEX is listed first, although its value of 401 sits with CM_ABOUT_PACKAGES and
// CM_ABOUT further down.
inline constexpr int CM_HELP_INDEX = 401;
inline constexpr int CM_NEW = 101;
inline constexpr int CM_EXIT = 102;
inline constexpr int CM_PACKAGES = 201;
inline constexpr int CM_PROGRAM = 202;
inline constexpr int CM_START_DATE = 203;
inline constexpr int CM_DAY_BACKWARD = 204;
inline constexpr int CM_DAY_FORWARD = 205;
inline constexpr int CM_DAY_RESET = 206;
inline constexpr int CM_DDE = 207;
inline constexpr int CM_REFERENCES = 301;
inline constexpr int CM_SHOW_ANSWERS = 302;
inline constexpr int CM_HIDE_MENUS = 303;
inline constexpr int CM_COPY_TEXT = 304;
inline constexpr int CM_ABOUT_PACKAGES = 402;
inline constexpr int CM_ABOUT = 403;
inline constexpr int CM_DATE_CAPTION = 501;
inline constexpr int CM_LINK_MORNING = 3051;
inline constexpr int CM_LINK_EVENING = 3052;
inline constexpr int CM_LINK_QUIZ = 3053;
inline constexpr int CM_LINK_VERSE = 3054;

}  // namespace lampstep
