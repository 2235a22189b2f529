/*
 * Turns a parsed resource script into the text of a C++ header that names its ids, in one of two
 * modes: the control ids of a single dialog, or the command ids of menus and loose commands. The
 * collect functions walk the script in order and feed each named id to one Collector. The
 * Collector rejects clashes, such as one id under two names, one name with two ids, or run members
 * out of order. BuildIdHeader checks the namespace and picks the mode, then wraps the Collector's
 * declarations, in order of first appearance, in a namespace under lampstep::ids.
 */
#include "tools/resource-ids/IdHeader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <vector>

namespace lampstep {

namespace {

// One named id as the script gives it; `what` is only used to say which control or item an error
// concerns.
struct NamedId {
    std::string name;  // as written: "Random", "Cell[3]"
    int id = 0;
    std::string what;  // for messages: "control \"&Random\""
};

// A name with its numbers: one for a plain name, the run's in index order for Name[k].
struct Declaration {
    std::string name;
    std::vector<int> ids;
    bool run = false;
};

// The names the header gives the resource itself: a dialog's template, the menu's name.
constexpr std::string_view kTemplateName = "Template";
constexpr std::string_view kMenuName = "MenuName";

// Emits a string constant naming the resource itself. For example, ("Template", "IDD_FIND") gives
// `inline constexpr const char* Template = "IDD_FIND";` followed by a blank line.
std::string NameDeclaration(std::string_view name, const std::string& value) {
    return "inline constexpr const char* " + std::string(name) + " = \"" + value + "\";\n\n";
}

class Collector {
public:
    // Takes the names in the order written; a run is declared where its first member appears.
    Result<void> Add(const NamedId& n) {
        if (n.name.empty()) return Error(n.what + " has no name");
        if (n.name == kTemplateName || n.name == kMenuName)
            return Error(n.name + " names the resource itself; " + n.what + " needs another name");
        // byId_ covers every id seen so far, framework names included, so one number can never be
        // declared under two names.
        if (const auto it = byId_.find(n.id); it != byId_.end() && it->second != n.name)
            return Error(std::to_string(n.id) + " is named both " + it->second + " and " + n.name);
        byId_[n.id] = n.name;
        // Such names are kept in byId_ for the clash check but are never declared in the header.
        if (FrameworkControlId(n.name)) return {};  // IDOK and IDCANCEL are the framework's
        std::string base = n.name;
        std::size_t index = 0;
        // The earlier empty-name check makes back() valid here. "Cell[3]" is split into the base
        // "Cell" and the index 3.
        const bool run = base.back() == ']';
        if (run) {
            const std::size_t open = base.find('[');
            const char* digits = base.data() + open + 1;
            // An index that is not a number is set to the largest size_t, which can never equal
            // the run's length, so it is reported as out of order.
            if (std::from_chars(digits, base.data() + base.size() - 1, index).ec != std::errc())
                index = std::numeric_limits<std::size_t>::max();
            base.resize(open);
        }
        // positions_ maps each base to its slot in declarations_, so output follows the first
        // appearance and not alphabetical order.
        auto [it, added] = positions_.emplace(base, declarations_.size());
        if (added) declarations_.push_back(Declaration{base, {}, run});
        Declaration& d = declarations_[it->second];
        if (d.run != run) return Error(base + " names both one id and a run of them");
        if (!run) {
            if (!d.ids.empty() && d.ids[0] != n.id)
                return Error(base + " is both " + std::to_string(d.ids[0]) + " and " + std::to_string(n.id));
            d.ids = {n.id};
            return {};
        }
        // Members must come in index order with no gaps. Cell[0]=40 and then Cell[1]=41 build ids
        // {40, 41}, but Cell[2] arriving first is refused because Cell[0] comes next.
        if (index != d.ids.size())
            return Error(n.name + " is out of order: " + base + "[" + std::to_string(d.ids.size()) + "] comes next");
        d.ids.push_back(n.id);
        return {};
    }

    // A plain name becomes an int constant and a run becomes a std::array. The run above gives
    // `inline constexpr std::array<int, 2> Cell{40, 41};`.
    std::string Body() const {
        std::string text;
        for (const Declaration& d : declarations_) {
            if (!d.run) {
                text += "inline constexpr int " + d.name + " = " + std::to_string(d.ids[0]) + ";\n";
                continue;
            }
            text += "inline constexpr std::array<int, " + std::to_string(d.ids.size()) + "> " + d.name + "{";
            for (std::size_t i = 0; i < d.ids.size(); ++i) text += (i ? ", " : "") + std::to_string(d.ids[i]);
            text += "};\n";
        }
        return text;
    }
    // Tells the caller whether the header must include <array>.
    bool HasRun() const {
        for (const Declaration& d : declarations_)
            if (d.run) return true;
        return false;
    }

private:
    std::vector<Declaration> declarations_;
    std::map<std::string, std::size_t> positions_;
    std::map<int, std::string> byId_;
};

Result<void> CollectDialog(const DialogResource& dialog, Collector& names) {
    for (const ControlResource& c : dialog.controls) {
        // Controls with id -1 get no declaration and take no part in clash checks.
        if (c.id == -1) continue;  // never addressed
        const std::string what = "control " + std::to_string(c.id) + " \"" + c.text + "\"";
        if (const Result<void> added = names.Add({c.name, c.id, what}); !added)
            return Error(dialog.name + ": " + added.Error().Message());
    }
    return {};
}

// Walks popups depth first, so nested items are named in the order written. A popup itself and any
// entry that is not an Item add no name.
Result<void> CollectItems(const std::vector<MenuItemResource>& items, Collector& names) {
    for (const MenuItemResource& item : items) {
        if (item.kind == MenuItemResource::Kind::Popup) {
            if (Result<void> inner = CollectItems(item.items, names); !inner) return inner;
        }
        if (item.kind != MenuItemResource::Kind::Item) continue;
        const std::string what = "menu item " + std::to_string(item.id) + " \"" + item.text + "\"";
        if (Result<void> added = names.Add({item.name, item.id, what}); !added) return added;
    }
    return {};
}

// Menu items come first, then loose commands. Accelerators add no names; each one only has to
// refer to its command by name, since a bare number would bypass the header.
Result<void> CollectCommands(const ResourceScript& script, Collector& names) {
    for (const auto& [name, menu] : script.menus)
        if (Result<void> items = CollectItems(menu.items, names); !items) return items;
    for (const auto& [name, id] : script.commands)  // those no item issues; the rest are known
        if (Result<void> added = names.Add({name, id, {}}); !added) return added;
    for (const auto& [table, keys] : script.accelerators) {
        for (const AcceleratorResource& key : keys) {
            if (key.commandName.empty())
                return Error("accelerator table " + std::to_string(table) + " gives command " +
                             std::to_string(key.command) + " by number");
        }
    }
    return {};
}

}  // namespace

// The namespace must be a C++ identifier: "main_window" passes, while "2nd" and "" are refused
// before any collecting happens.
Result<std::string> BuildIdHeader(const ResourceScript& script, std::string_view space, std::string_view source) {
    const bool identifier = !space.empty() && !std::isdigit(static_cast<unsigned char>(space[0])) &&
                            std::all_of(space.begin(), space.end(), [](char c) {
                                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                            });
    if (!identifier) return Error("the namespace \"" + std::string(space) + "\" is no identifier");
    Collector names;
    std::string purpose;
    std::string own;  // the declaration of the resource's own name
    const bool commands = !script.menus.empty() || !script.commands.empty() || !script.accelerators.empty();
    // Dialog mode needs exactly one dialog and nothing command-like; command mode needs no
    // dialogs. Any mix of the two, or an empty script, is refused.
    if (script.dialogs.size() == 1 && !commands) {
        const DialogResource& dialog = script.dialogs.begin()->second;
        if (const Result<void> collected = CollectDialog(dialog, names); !collected) return collected.Error();
        purpose = "Control ids of the dialog template " + dialog.name;
        own = NameDeclaration(kTemplateName, dialog.name);
    } else if (script.dialogs.empty() && commands) {
        if (const Result<void> collected = CollectCommands(script, names); !collected) return collected.Error();
        purpose = "Command ids of the menus and accelerators";
        // This check runs after collecting, so a name clash inside the menus is reported before
        // the menu count is.
        if (script.menus.size() > 1) return Error("a resource file with named ids holds one menu");
        if (!script.menus.empty()) own = NameDeclaration(kMenuName, script.menus.begin()->first);
    } else {
        return Error("a resource file with named ids holds one dialog, or menus, accelerators and commands");
    }
    // A space of "find" puts every declaration inside namespace lampstep::ids::find.
    const std::string full = "lampstep::ids::" + std::string(space);
    std::string header = "#pragma once\n// " + purpose + ", generated from " + std::string(source) +
                         " (edit that file, not this one).\n";
    if (names.HasRun()) header += "#include <array>\n";
    header += "\nnamespace " + full + " {\n\n" + own + names.Body() + "\n}  // namespace " + full + "\n";
    return header;
}

}  // namespace lampstep
