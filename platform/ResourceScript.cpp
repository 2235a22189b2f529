// The reader of the resource scripts in resources/ (see Resources.h for the syntax).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/Resources.h"
#include "platform/WinTypes.h"

namespace lampstep {

namespace {

// One item of a line, with the physical line it came from. A Number token keeps its spelling in
// text as well as its value in number.
struct Token {
    enum class Kind { Word, String, Number, End };
    Kind kind = Kind::End;
    std::string text;
    int number = 0;
    int line = 0;
};

// Reads the text one line at a time. A line becomes quoted strings, plus runs of other characters
// split at blanks, tabs, carriage returns and commas; a run becomes a Number when the whole of it
// parses as an int.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // Tokens of one line at a time keep statements line-based.
    bool NextLine(std::vector<Token>& tokens, std::optional<Problem>& error) {
        // Blank and comment-only lines are skipped, so a true return always comes with at least
        // one token. false means either the end of the text or a lexing error, told apart by
        // whether error was set.
        tokens.clear();
        while (pos_ < text_.size()) {
            // Every physical line is counted, skipped ones included, so Line() is the file's own
            // line number; at the end of the text it is the number of the last line read.
            ++line_;
            // find gives npos on a last line without a newline; min clamps it to the text's end,
            // and pos_ then lands one past the size, which ends the loop on the next call.
            const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
            const std::string_view line = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
            if (!Split(line, tokens, error)) return false;
            if (!tokens.empty()) return true;
        }
        return false;
    }
    int Line() const { return line_; }

private:
    // A '#' outside a string ends the line, so in ITEM New=101 "#1" the string keeps its '#'.
    bool Split(std::string_view line, std::vector<Token>& tokens,
               std::optional<Problem>& error) {
        std::size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            // Commas count as blanks, so "4, 41, 30, 12" and "4 41 30 12" read the same.
            if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                Token t{Token::Kind::String, {}, 0, line_};
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char d = line[i++];
                    if (d == '"') { closed = true; break; }
                    // A backslash takes the next character: t and n become tab and newline, and
                    // any other character (a quote, a backslash) stands for itself. A backslash as
                    // the line's last character is kept as is, and the string then reports
                    // unterminated.
                    if (d == '\\' && i < line.size()) {
                        const char e = line[i++];
                        d = e == 't' ? '\t' : e == 'n' ? '\n' : e;
                    }
                    t.text.push_back(d);
                }
                // Strings cannot span lines, since each line is split on its own.
                if (!closed) {
                    error = Problem{static_cast<std::size_t>(line_), "unterminated string"};
                    return false;
                }
                tokens.push_back(std::move(t));
            } else {
                const std::size_t start = i;
                // A word also stops at a quote or '#', so ab"c" yields the word ab and the string
                // c.
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                       line[i] != ',' && line[i] != '"' && line[i] != '#')
                    ++i;
                Token t{Token::Kind::Word, std::string(line.substr(start, i - start)), 0, line_};
                int value = 0;
                const char* first = t.text.data();
                const char* last = first + t.text.size();
                // Only a token that from_chars reads to its end becomes a Number: "-1" and "101"
                // do, while "Month=101", "0x10" and values outside int range stay Words.
                if (auto [p, ec] = std::from_chars(first, last, value); ec == std::errc() && p == last) {
                    t.kind = Token::Kind::Number;
                    t.number = value;
                }
                tokens.push_back(std::move(t));
            }
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

// Strings never match, so a quoted "END" does not close a block.
bool IsWord(const Token& t, std::string_view word) {
    return t.kind == Token::Kind::Word && t.text == word;
}

// Names from the table, or VK_F1 to VK_F24 counted from VK_F1: "VK_F12" gives VK_F1 + 11, while
// "VK_F0", "VK_F25" and "VK_F1x" give nothing.
std::optional<int> VirtualKey(std::string_view name) {
    static const std::pair<std::string_view, int> keys[] = {
        {"VK_HOME", VK_HOME}, {"VK_LEFT", VK_LEFT}, {"VK_UP", VK_UP},
        {"VK_RIGHT", VK_RIGHT}, {"VK_DOWN", VK_DOWN}, {"VK_END", VK_END},
        {"VK_PRIOR", VK_PRIOR}, {"VK_NEXT", VK_NEXT}, {"VK_INSERT", VK_INSERT}, {"VK_DELETE", VK_DELETE},
    };
    for (const auto& [n, k] : keys)
        if (n == name) return k;
    if (name.size() >= 5 && name.substr(0, 4) == "VK_F") {
        int f = 0;
        auto [p, ec] = std::from_chars(name.data() + 4, name.data() + name.size(), f);
        if (ec == std::errc() && p == name.data() + name.size() && f >= 1 && f <= 24)
            return VK_F1 + f - 1;
    }
    return std::nullopt;
}

// Maps a dialog statement keyword to its control kind; the comparison is exact and case-sensitive.
std::optional<ControlKind> ControlKindOf(std::string_view word) {
    static const std::pair<std::string_view, ControlKind> kinds[] = {
        {"PUSHBUTTON", ControlKind::PushButton},
        {"DEFPUSHBUTTON", ControlKind::DefPushButton},
        {"AUTOCHECKBOX", ControlKind::CheckBox},
        {"AUTORADIOBUTTON", ControlKind::RadioButton},
        {"LTEXT", ControlKind::LeftText},
        {"CTEXT", ControlKind::CenterText},
        {"RTEXT", ControlKind::RightText},
        {"GROUPBOX", ControlKind::GroupBox},
        {"LISTBOX", ControlKind::ListBox},
        {"EDITTEXT", ControlKind::Edit},
        {"ICON", ControlKind::Icon},
    };
    for (const auto& [n, k] : kinds)
        if (n == word) return k;
    return std::nullopt;
}

// A letter or underscore, then letters, digits or underscores; the empty string fails.
bool IsIdentifier(std::string_view s) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    if (s.empty() || !letter(s[0])) return false;
    return std::all_of(s.begin(), s.end(),
                       [&](char c) { return letter(c) || std::isdigit(static_cast<unsigned char>(c)); });
}

// "Name" or "Name[index]": the code's name for an id, or for one of a run of them.
bool IsIdName(std::string_view s) {
    const std::size_t open = s.find('[');
    if (open == std::string_view::npos) return IsIdentifier(s);
    // For "Cell[12]" open is 4 and index is "12", the characters between the brackets; the closing
    // ']' itself is checked on the next line.
    const std::string_view index = s.substr(open + 1, s.size() - open - 2);
    return s.back() == ']' && IsIdentifier(s.substr(0, open)) && !index.empty() &&
           std::all_of(index.begin(), index.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// name is empty when the id was written as a bare number.
struct NamedId {
    int id = 0;
    std::string name;
};

// An id as written: a number, a framework name (IDOK), or Name=number.
std::optional<NamedId> ReadId(const Token& t) {
    // A bare number, including a negative one such as -1, is taken as is and gets no name.
    if (t.kind == Token::Kind::Number) return NamedId{t.number, {}};
    if (t.kind != Token::Kind::Word) return std::nullopt;
    // Framework names are tried before Name=number and keep their own spelling as the name.
    if (auto id = FrameworkControlId(t.text)) return NamedId{*id, t.text};
    const std::size_t eq = t.text.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string_view name = std::string_view(t.text).substr(0, eq);
    const std::string_view number = std::string_view(t.text).substr(eq + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // "Cell[3]=204" gives id 204 named "Cell[3]"; "New=-5", "New=1x" and "3D=7" are all refused.
    if (ec != std::errc() || end != number.data() + number.size() || value < 0 || !IsIdName(name))
        return std::nullopt;
    return NamedId{value, std::string(name)};
}

// Reads top-level statements into script_. Each block parser pulls its own lines through Next
// until its END, so nesting follows the call stack. After the first Fail, Next returns false,
// every loop ends, and Run returns that one error.
class Parser {
public:
    Parser(std::string_view text, ResourceScript& script) : lexer_(text), script_(script) {}

    std::optional<Problem> Run() {
        while (Next()) {
            const Token& head = line_[0];
            if (IsWord(head, "MENU")) {
                if (!ParseMenu()) break;
            } else if (IsWord(head, "ACCELERATORS")) {
                if (!ParseAccelerators()) break;
            } else if (IsWord(head, "DIALOG")) {
                if (!ParseDialog()) break;
            } else if (IsWord(head, "COMMAND")) {
                if (!ParseCommand()) break;
            } else {
                Fail("unknown resource \"" + head.text + "\"");
                break;
            }
        }
        return error_;
    }

private:
    // Refuses to read once an error is recorded; this is what unwinds nested menus and dialogs
    // after a failure.
    bool Next() { return !error_ && lexer_.NextLine(line_, error_); }
    bool Fail(std::string message) {
        // Only the first message is kept, so where Expect fails inside `!Expect(...) || ...`, its
        // "too few fields" message wins over the caller's own Fail. A lone "MENU" reports "too few
        // fields for MENU", with the lexer's current line.
        if (!error_) error_ = Problem{static_cast<std::size_t>(lexer_.Line()), std::move(message)};
        return false;
    }
    bool Expect(std::size_t count, std::string_view what) {
        if (line_.size() < count) return Fail(std::string("too few fields for ") + std::string(what));
        return true;
    }

    // Records a command name; one name has one number in the whole script.
    bool DeclareCommand(const NamedId& command) {
        // emplace leaves an existing entry alone. New=101 written twice is accepted, but New=101
        // followed by New=102 fails with "command New is already 101".
        const auto [it, added] = script_.commands.emplace(command.name, command.id);
        if (!added && it->second != command.id)
            return Fail("command " + command.name + " is already " + std::to_string(it->second));
        return true;
    }

    bool ParseCommand() {
        // Exactly two fields are required. A bare number (empty name) or IDOK/IDCANCEL is refused.
        const auto command = line_.size() == 2 ? ReadId(line_[1]) : std::nullopt;
        if (!command || command->name.empty() || FrameworkControlId(command->name))
            return Fail("COMMAND needs Name=number");
        return DeclareCommand(*command);
    }

    bool ParseMenu() {
        if (!Expect(2, "MENU") || line_[1].kind != Token::Kind::Word) return Fail("MENU needs a name");
        MenuResource menu;
        menu.name = line_[1].text;
        if (!ParseMenuItems(menu.items)) return false;
        // Stored only after all items parse; a later MENU of the same name replaces it.
        script_.menus[menu.name] = std::move(menu);
        return true;
    }

    // Each POPUP recurses and consumes its own END. When the text runs out, every open level
    // fails, and only the first "menu without END" is kept.
    bool ParseMenuItems(std::vector<MenuItemResource>& items) {
        while (Next()) {
            const Token& head = line_[0];
            if (IsWord(head, "END")) return true;
            MenuItemResource item;
            if (IsWord(head, "SEPARATOR")) {
                item.kind = MenuItemResource::Kind::Separator;
                items.push_back(std::move(item));
            } else if (IsWord(head, "POPUP")) {
                if (!Expect(2, "POPUP") || line_[1].kind != Token::Kind::String)
                    return Fail("POPUP needs its text");
                item.kind = MenuItemResource::Kind::Popup;
                item.text = line_[1].text;
                if (!ParseMenuItems(item.items)) return false;
                items.push_back(std::move(item));
            } else if (IsWord(head, "ITEM")) {
                // With fewer than three fields id stays empty, so line_[2] on the next line is
                // only read when it exists.
                const auto id = line_.size() >= 3 ? ReadId(line_[1]) : std::nullopt;
                if (!id || line_[2].kind != Token::Kind::String) return Fail("ITEM needs an id and a text");
                // A named item declares its name as a command; an item with a numbered id declares
                // nothing.
                if (!id->name.empty() && !DeclareCommand(*id)) return false;
                item.id = id->id;
                item.name = id->name;
                item.text = line_[2].text;
                for (std::size_t i = 3; i < line_.size(); ++i) {
                    if (IsWord(line_[i], "GRAYED")) item.grayed = true;
                    else if (IsWord(line_[i], "CHECKED")) item.checked = true;
                    else return Fail("unknown menu option \"" + line_[i].text + "\"");
                }
                items.push_back(std::move(item));
            } else {
                return Fail("unknown menu statement \"" + head.text + "\"");
            }
        }
        return Fail("menu without END");
    }

    bool ParseAccelerators() {
        if (!Expect(2, "ACCELERATORS") || line_[1].kind != Token::Kind::Number)
            return Fail("ACCELERATORS needs a number");
        const int id = line_[1].number;
        std::vector<AcceleratorResource> table;
        while (Next()) {
            if (IsWord(line_[0], "END")) {
                // Stored only at END; an earlier table with the same number is replaced.
                script_.accelerators[id] = std::move(table);
                return true;
            }
            if (!Expect(2, "an accelerator")) return Fail("an accelerator needs a key and a command");
            AcceleratorResource a;
            const Token& command = line_[1];
            // A command name must already be in commands, from a menu item or COMMAND line read
            // earlier into the same script. A name declared only further down the text is unknown
            // here.
            if (command.kind == Token::Kind::Number) {
                a.command = command.number;
            } else if (const auto it = script_.commands.find(command.text);
                       command.kind == Token::Kind::Word && it != script_.commands.end()) {
                a.command = it->second;
                a.commandName = command.text;
            } else {
                return Fail("unknown command \"" + command.text + "\"");
            }
            const Token& key = line_[0];
            if (key.kind == Token::Kind::String) {
                // "^N" is the control character of N; a single character is itself.
                if (key.text.size() == 2 && key.text[0] == '^' &&
                    std::isalpha(static_cast<unsigned char>(key.text[1]))) {
                    // Letters become 1 to 26 after upper-casing: "^N" gives 'N' (78) minus '@'
                    // (64) = 14, and "^n" gives the same.
                    a.key = std::toupper(static_cast<unsigned char>(key.text[1])) - '@';
                } else if (key.text.size() == 1) {
                    // A single character stands for its own code, read as unsigned so bytes above
                    // 127 stay positive.
                    a.key = static_cast<unsigned char>(key.text[0]);
                } else {
                    return Fail("bad accelerator key \"" + key.text + "\"");
                }
            } else if (auto vk = VirtualKey(key.text)) {
                // Any non-string key, a Number token included, must be a virtual key name.
                a.virtualKey = true;
                a.key = *vk;
            } else {
                return Fail("bad accelerator key \"" + key.text + "\"");
            }
            for (std::size_t i = 2; i < line_.size(); ++i) {
                if (IsWord(line_[i], "CONTROL")) a.control = true;
                else if (IsWord(line_[i], "SHIFT")) a.shift = true;
                else if (IsWord(line_[i], "ALT")) a.alt = true;
                else return Fail("unknown accelerator option \"" + line_[i].text + "\"");
            }
            // Character keys may carry ALT but not CONTROL or SHIFT; "^N" New CONTROL fails here.
            if (!a.virtualKey && (a.control || a.shift)) return Fail("only virtual keys take modifiers");
            table.push_back(a);
        }
        return Fail("accelerator table without END");
    }

    // Four numbers from token `first` on: a position and a size in dialog units.
    bool ReadRect(std::size_t first, int& x, int& y, int& cx, int& cy) const {
        // Callers guarantee that tokens first to first+3 exist. On a non-number among them, false
        // is returned before anything is written.
        for (std::size_t i = first; i < first + 4; ++i)
            if (line_[i].kind != Token::Kind::Number) return false;
        x = line_[first].number;
        y = line_[first + 1].number;
        cx = line_[first + 2].number;
        cy = line_[first + 3].number;
        return true;
    }

    bool ParseDialog() {
        // Seven fields are needed: DIALOG, the name, four numbers and the caption. Any fields
        // after the caption are ignored.
        if (!Expect(7, "DIALOG") || line_[1].kind != Token::Kind::Word)
            return Fail("DIALOG needs a name, x y cx cy and a caption");
        DialogResource dialog;
        dialog.name = line_[1].text;
        if (!ReadRect(2, dialog.x, dialog.y, dialog.cx, dialog.cy)) return Fail("DIALOG needs x y cx cy");
        if (line_[6].kind != Token::Kind::String) return Fail("DIALOG needs a caption");
        dialog.caption = line_[6].text;
        while (Next()) {
            const Token& head = line_[0];
            if (IsWord(head, "END")) {
                // Stored only at END; a later dialog of the same name replaces it.
                script_.dialogs[dialog.name] = std::move(dialog);
                return true;
            }
            if (IsWord(head, "STYLE")) {
                // Style words are kept as written, strings included, and STYLE lines add up into
                // one list.
                for (std::size_t i = 1; i < line_.size(); ++i) dialog.styles.push_back(line_[i].text);
            } else if (IsWord(head, "FONT")) {
                if (!Expect(3, "FONT") || line_[1].kind != Token::Kind::Number ||
                    line_[2].kind != Token::Kind::String)
                    return Fail("FONT needs a size and a face");
                dialog.fontSize = line_[1].number;
                dialog.fontFace = line_[2].text;
            } else if (auto kind = ControlKindOf(head.text); kind && head.kind == Token::Kind::Word) {
                // Seven fields are needed: keyword, id, text and x y cx cy. Fields from the eighth
                // on become the control's styles, and controls keep file order, which is the order
                // Find searches.
                const auto id = line_.size() >= 7 ? ReadId(line_[1]) : std::nullopt;
                if (!id || line_[2].kind != Token::Kind::String)
                    return Fail("a control needs an id, a text and x y cx cy");
                ControlResource c;
                c.kind = *kind;
                c.id = id->id;
                c.name = id->name;
                c.text = line_[2].text;
                if (!ReadRect(3, c.x, c.y, c.cx, c.cy)) return Fail("a control needs x y cx cy");
                for (std::size_t i = 7; i < line_.size(); ++i) c.styles.push_back(line_[i].text);
                dialog.controls.push_back(std::move(c));
            } else {
                return Fail("unknown dialog statement \"" + head.text + "\"");
            }
        }
        return Fail("dialog without END");
    }

    Lexer lexer_;
    ResourceScript& script_;
    std::vector<Token> line_;
    std::optional<Problem> error_;
};

}  // namespace

// Exact, case-sensitive comparison with each style as written: "BORDER" matches, "border" does
// not.
bool ControlResource::Has(std::string_view style) const {
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

// Returns the first control with that id. -1 never matches, so controls written with -1 cannot be
// found.
const ControlResource* DialogResource::Find(int id) const {
    for (const auto& c : controls)
        if (c.id == id && id != -1) return &c;
    return nullptr;
}

// Only these two exact spellings are known; any other case gives nothing.
std::optional<int> FrameworkControlId(std::string_view name) {
    if (name == "IDOK") return IDOK;
    if (name == "IDCANCEL") return IDCANCEL;
    return std::nullopt;
}

// script is added to, not cleared. Resources completed before a mistake, and command names
// declared before it, stay in it.
Result<void> ParseResourceScript(std::string_view text, ResourceScript& script) {
    if (std::optional<Problem> error = Parser(text, script).Run()) return Error(std::vector<Problem>{std::move(*error)});
    return {};
}

}  // namespace lampstep
