// lsptool: builds, dumps, checks and describes Lampstep packages, shows the day's readings, and
// makes packages of the daily devotionals of a SWORD library.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Codepage.h"
#include "engine/DayCollectionLoader.h"
#include "engine/DaySelection.h"
#include "engine/PackageCheck.h"
#include "engine/PackageReader.h"
#include "engine/SettingsStore.h"
#include "platform/system/Folders.h"
#include "platform/system/SystemClock.h"
#include "tools/lsptool/PackageSource.h"
#ifdef LSPTOOL_WITH_SWORD
#include "tools/lsptool/NearestForm.h"
#include "tools/lsptool/SwordDevotionals.h"
#endif

namespace lampstep {
namespace {

// Top-level help. It goes to stdout for --help and to stderr, after an error line, through Usage.
constexpr const char* kUsage =
    "Usage: lsptool COMMAND [ARGS]\n"
    "Builds, dumps, checks and describes Lampstep packages (*.LSP), and shows the day's readings.\n"
    "\n"
    "Commands:\n"
    "  build SOURCE -o FILE.LSP   build a package from its text source\n"
    "  dump FILE.LSP              print a package as text source\n"
    "  check FILE...              say what is wrong with packages, and where\n"
    "  describe FILE...           print each package's description line\n"
    "  settings                   print the settings of LAMPSTEP.INI\n"
    "  today [-C DIR] [--date YYYY-MM-DD] [--offset N] [--answers]\n"
    "                             load the day from Lampstep's package folder and print it\n"
    "  import --list              list the daily devotionals of the SWORD library\n"
    "  import MODULE [-o FILE.LSP] [--force]\n"
    "                             make a package of a SWORD daily devotional\n"
    "\n"
    "Run 'lsptool COMMAND --help' for more about a command, 'lsptool --version' for the version.\n";

// The limits of the format are the engine's own numbers.
std::string BuildHelp() {
    // The limits come from the engine's constants, so the help stays in step with the format. Days
    // run from 0 to kPackageDays - 1.
    const std::string lastDay = std::to_string(kPackageDays - 1);
    return
    "Usage: lsptool build SOURCE -o FILE.LSP\n"
    "Builds a package from a UTF-8 text source ('-' reads standard input). The source:\n"
    "\n"
    "  # a comment\n"
    "  kind 0                      0: texts in Windows-1252; 1: day texts stored in code page 437\n"
    "  marker \"-\"                  the trailer marker ('-' reference, '\\' quiz answer, '|', '~'),\n"
    "                              or: marker none\n"
    "  title \"Verse for the Day\"   " + TitleCountRange() + " titles of at most " + std::to_string(kTitleMax) +
    " characters; they rotate by day\n"
    "  description \"Daily verses\"  at most " + std::to_string(kDescriptionMax) + " characters\n"
    "  day 0 \"For God so loved the world-John 3:16\"\n"
    "  day 1 \"a text\" \"another chunk\"\n"
    "        \"a further chunk of day 1\"\n"
    "  ...                         every day from 0 to " + lastDay + ", in order (355 is 29 February)\n"
    "\n"
    "Texts go in double quotes: \\\" is a quote, \\\\ a backslash, \\xHH a byte as stored; \\n, \\r\n"
    "and \\t are bytes 0A, 0D and 09. A text longer than " + std::to_string(kChunkMax) + " bytes becomes several chunks.\n"
    "Characters the package's code page cannot hold are errors. Also understood, as written by\n"
    "'lsptool dump': reserved N, spare A B C, title \"...\" padding \"...\", trailing \"...\".\n";
}

constexpr const char* kDumpHelp =
    "Usage: lsptool dump FILE.LSP\n"
    "Prints a valid package as the text source that 'lsptool build' turns back into the same bytes.\n";

constexpr const char* kCheckHelp =
    "Usage: lsptool check FILE...\n"
    "Checks each package against the format. Prints 'FILE: ok' for a valid one, and for an invalid\n"
    "one each problem with the byte or day it concerns, on standard error. Exits with 1 when any\n"
    "file is invalid or unreadable.\n";

constexpr const char* kDescribeHelp =
    "Usage: lsptool describe FILE...\n"
    "Prints each package's description line as About Packages shows it: its first title, ': ' and\n"
    "its description. With several files, each line starts with the file's name.\n";

constexpr const char* kSettingsHelp =
    "Usage: lsptool settings\n"
    "Prints the program's settings as read from LAMPSTEP.INI in $XDG_CONFIG_HOME/lampstep\n"
    "(default ~/.config/lampstep), one Key=Value per line, with the defaults filled in.\n";

constexpr const char* kTodayHelp =
    "Usage: lsptool today [-C DIR] [--date YYYY-MM-DD] [--offset N] [--answers]\n"
    "Does what Lampstep does at start, in the package folder the window reads ($XDG_DATA_HOME/lampstep,\n"
    "by default ~/.local/share/lampstep) and with the settings of LAMPSTEP.INI: chooses the day,\n"
    "advances IncrementNum under the Increment method, rewrites LAMPSTEP.TXT in the package folder\n"
    "when SaveFile is on and feeds the Marquee text to CONTROL.INI. Prints each package's entry as\n"
    "two lines: its title, then its text and trailer. A quiz answer stays hidden, as in the window,\n"
    "behind the hint \"[answer hidden: lsptool today --answers]\".\n"
    "  -C DIR, --folder DIR  read the packages of DIR instead (-C . for the current directory)\n"
    "  --date YYYY-MM-DD   take that local date as today\n"
    "  --offset N          then step N days away, as Day Forward and Day Backward do;\n"
    "                      not under the Random quote method, which has no day steps\n"
    "  --answers           print the quiz answers\n";

constexpr const char* kImportHelp =
    "Usage: lsptool import --list\n"
    "       lsptool import MODULE [-o FILE.LSP] [--force]\n"
    "Makes a package of a daily devotional of the SWORD library (a module whose configuration says\n"
    "Feature=DailyDevotion), found where SWORD programs find modules: $SWORD_PATH, ~/.sword and\n"
    "/usr/share/sword.\n"
    "  --list          print the devotionals: name, description and language\n"
    "  -o FILE.LSP     the package to write; MODULE in upper case with .LSP by default\n"
    "  --force         replace FILE.LSP when it exists\n"
    "\n"
    "Each date's entry is the module's text for that month and day in plain text, paragraphs\n"
    "kept apart. Lampstep shows 29 February the entry of 22 December, so the module's 29 February\n"
    "goes to day 365, a step past 31 December. Characters Windows-1252 cannot hold become\n"
    "their nearest form, and a text longer than an entry holds ends in \"[\xE2\x80\xA6 cut]\". The first\n"
    "scripture reference of a day becomes the entry's reference (its first verse, or the chapter\n"
    "it names whole); Links > Daily Verse sends it to the concordance when the package's title\n"
    "names a Bible version it looks for (King James Version...). A date the module has\n"
    "no text for stays empty and is named in a warning. The title is the module's description;\n"
    "the description names the module, its version and licence. Exits with 2 when MODULE is\n"
    "missing or not a daily devotional.\n"
    "\n"
    "  lsptool import SME -o ~/.local/share/lampstep/SME.LSP\n"
    "\n"
    "With a network, SWORD's installmgr installs devotionals into ~/.sword, for example\n"
    "Spurgeon's Morning and Evening (it asks before it goes online):\n"
    "  installmgr -sc -r CrossWire -rl CrossWire     # the modules CrossWire offers\n"
    "  installmgr -ri CrossWire SME\n";

constexpr const char* kHiddenAnswer = "[answer hidden: lsptool today --answers]";

// Prints a runtime failure to stderr and returns exit status 1, so callers can write `return
// Fail(...)` or store its result as a status.
int Fail(const std::string& message) {
    std::cerr << "lsptool: " << message << "\n";
    return 1;
}

// Marks misuse of the command line: it prints the message and then the command's help, and returns
// exit status 2, apart from runtime failures.
int Usage(const std::string& message, std::string_view help) {
    std::cerr << "lsptool: " << message << "\n" << help;
    return 2;
}

// Looks for --help anywhere among the arguments, so `lsptool build x --help` prints help and does
// not build.
bool WantsHelp(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

// "-" stands for standard input. Files are read in binary mode so their bytes arrive unchanged,
// and an error during the read is caught by bad() after the copy.
Result<std::string> ReadInput(const std::string& name) {
    std::stringstream s;
    if (name == "-") {
        s << std::cin.rdbuf();
    } else {
        std::ifstream in(name, std::ios::binary);
        if (!in) return Error("cannot read " + name);
        s << in.rdbuf();
        if (in.bad()) return Error("cannot read " + name);
    }
    return s.str();
}

// Exactly one SOURCE and one -o FILE are required, in any order. A lone "-" counts as SOURCE,
// meaning stdin, while any other word starting with '-' is rejected.
int RunBuild(const std::vector<std::string>& args) {
    std::string source, output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A trailing "-o" with no value fails the first test and is rejected by the second one.
        if (args[i] == "-o" && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == "-o" || (!source.empty() || (args[i].size() > 1 && args[i][0] == '-')))
            return Usage("build: unexpected '" + args[i] + "'", BuildHelp());
        else
            source = args[i];
    }
    if (source.empty() || output.empty()) return Usage("build needs a SOURCE and -o FILE.LSP", BuildHelp());
    const Result<std::string> text = ReadInput(source);
    if (!text) return Fail(text.Error().Message());
    const Result<PackageImage> image = ParsePackageSource(*text);
    if (!image) {
        // Every parse problem is reported in file:line form before exiting, not just the first.
        for (const auto& e : image.Error().Problems()) std::cerr << source << ":" << e.line << ": " << e.message << "\n";
        return 1;
    }
    if (const Result<void> written = WritePackageFile(output, *image); !written) return Fail(written.Error().Message());
    return 0;
}

// A short message is used because callers put the file name in front of each problem.
Result<PackageImage> InspectFile(const std::string& name) {
    const Result<std::string> bytes = ReadInput(name);
    if (!bytes) return Error("cannot be read");
    return InspectPackage(*bytes);
}

void PrintProblems(const std::string& name, const Error& error) {
    for (const auto& p : error.Problems()) std::cerr << name << ": " << p.message << "\n";
}

// Dumps only packages that pass inspection, so the text it prints can be rebuilt by build.
int RunDump(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage("dump takes one FILE.LSP", kDumpHelp);
    const Result<PackageImage> image = InspectFile(args[0]);
    if (!image) {
        PrintProblems(args[0], image.Error());
        return Fail(args[0] + " is not a valid package; nothing dumped");
    }
    std::cout << FormatPackageSource(*image);
    return 0;
}

// Every file is checked even after one fails; the status becomes 1 if any fails.
int RunCheck(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("check needs at least one FILE", kCheckHelp);
    int status = 0;
    for (const auto& name : args) {
        if (const Result<PackageImage> image = InspectFile(name); image) {
            std::cout << name << ": ok\n";
        } else {
            PrintProblems(name, image.Error());
            status = 1;
        }
    }
    return status;
}

int RunDescribe(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("describe needs at least one FILE", kDescribeHelp);
    int status = 0;
    for (const auto& name : args) {
        // Opens the file only to test that it can be read. An unreadable file sets status 1 and
        // the rest are still described.
        if (!std::ifstream(name)) {
            status = Fail("cannot read " + name);
            continue;
        }
        // The description is stored in Windows-1252 and converted so the terminal shows UTF-8.
        const std::string line = CodepageToUtf8(Codepage::kWindows1252, ReadPackageDescription(name));
        std::cout << (args.size() > 1 ? name + ": " : "") << line << "\n";
    }
    return status;
}

// Prepares the state the loader and settings code read. It stores a pointer to `clock`, so the
// clock must outlive the returned state.
ReadingState StateForToday(const Clock& clock, const std::filesystem::path& packageDir = ".") {
    ReadingState state;
    state.profileDir = ProfileFolder();
    state.packageDir = packageDir;
    state.clock = &clock;
    BuildDateCaption(state);
    LoadSettings(state);
    return state;
}

// Uses the real clock and the default "." folder, since only the settings are printed.
int RunSettings(const std::vector<std::string>& args) {
    if (!args.empty()) return Usage("settings takes no arguments", kSettingsHelp);
    SystemClock clock;
    const ReadingState state = StateForToday(clock);
    std::cout << CodepageToUtf8(Codepage::kWindows1252, SettingsAsText(state.settings));
    return 0;
}

// Accepts only a full YYYY-MM-DD, for example "2024-02-29". "2024-2-29" fails the length test,
// "2024-02-29x" fills %c so sscanf returns 4, and "2023-02-29" fails the leap-year test.
bool ParseDate(const std::string& text, int& year, int& month, int& day) {
    char extra = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &extra) != 3 || text.size() != 10) return false;
    // February is allowed 29 days here, and the last line refuses the 29th in non-leap years.
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    return !(month == 2 && day == 29 && !IsLeapYear(year));
}

// Parses the options, picks the clock, loads settings, and then loads the day the way the window
// does at start, followed by any day steps.
int RunToday(const std::vector<std::string>& args) {
    bool haveDate = false;
    int year = 0, month = 0, day = 0;
    long offset = 0;
    bool showAnswers = false;
    // The window's own folder, wherever the tool is run from.
    std::filesystem::path folder = PackageFolder();
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A value is taken only when one follows. A trailing -C, --date or --offset falls through
        // to "unexpected".
        if ((args[i] == "-C" || args[i] == "--folder") && i + 1 < args.size()) {
            folder = args[++i];
            if (folder.empty()) return Usage("today: " + args[i - 1] + " needs a folder", kTodayHelp);
        } else if (args[i] == "--date" && i + 1 < args.size()) {
            if (!ParseDate(args[++i], year, month, day)) return Usage("'" + args[i] + "' is not a date YYYY-MM-DD", kTodayHelp);
            haveDate = true;
        } else if (args[i] == "--offset" && i + 1 < args.size()) {
            char* end = nullptr;
            const std::string& text = args[++i];
            offset = std::strtol(text.c_str(), &end, 10);
            // strtol leaves `end` on the first unused character, so "5x" is refused. The bounds
            // match the int16_t that DayOffset receives below.
            if (text.empty() || *end != '\0' || offset < -32768 || offset > 32767)
                return Usage("'" + text + "' is not a number of days from -32768 to 32767", kTodayHelp);
        } else if (args[i] == "--answers") {
            showAnswers = true;
        } else {
            return Usage("today: unexpected '" + args[i] + "'", kTodayHelp);
        }
    }
    SystemClock systemClock;
    // Both clocks exist in this scope so the reference stays valid. The cast gives both branches
    // of the conditional the common type const Clock&.
    FixedClock fixedClock = haveDate ? FixedClock::OnDate(year, month, day) : FixedClock();
    const Clock& clock = haveDate ? static_cast<const Clock&>(fixedClock) : systemClock;
    ReadingState state = StateForToday(clock, folder);
    // The window grays the day steps under Random, where every load draws a new day anyway.
    if (offset != 0 && state.settings.QuoteMethod == kQuoteRandom) {
        std::cerr << "lsptool: today: --offset cannot step days under the Random quote method"
                     " (QuoteMethod=Random in LAMPSTEP.INI)\n";
        return 2;
    }

    // The loader's one box here says that no package was found; the folder is named below instead.
    const MessageBoxFn messageBox = [](const std::string&, const std::string&, unsigned) { return 1; };
    // The load of the program's start, then the steps away from it, as the reading window takes them.
    DayCollectionLoad load = LoadDayCollection(state, messageBox);
    // The first load plays the program's start. Only when packages were found is a second load run
    // with the offset and Navigating set, the way a Day Forward or Day Backward step is taken.
    if (load.packagesFound && offset != 0) {
        state.DayOffset = static_cast<std::int16_t>(offset);
        state.Navigating = 1;
        load = LoadDayCollection(state, messageBox);
    }
    // This is checked after the optional second load, which runs only when packages exist, so the
    // flag still reflects the folder.
    if (!load.packagesFound) return Fail("today: no package files (*.LSP) in " + folder.string());
    if (load.textOutputFailed) std::cerr << "lsptool: cannot write LAMPSTEP.TXT in " << folder.string() << "\n";

    std::string out;
    // Each entry prints as its title, then its text chunks joined together and any trailer after a
    // space. The whole output is converted from Windows-1252 at the end.
    for (const auto& entry : state.collection) {
        out += entry.Title + "\n";
        for (const auto& node : entry.Text) out += node.text;
        // The window keeps a quiz answer hidden until asked for; so does the terminal.
        const bool hidden = entry.TrailerKind == kTrailerAnswer && !showAnswers && !entry.Trailer.empty();
        // An answer trailer that is empty has nothing to hide, so no hint replaces it.
        if (entry.TrailerKind != kTrailerNone) out += " " + (hidden ? std::string(kHiddenAnswer) : entry.Trailer);
        out += "\n";
    }
    std::cout << CodepageToUtf8(Codepage::kWindows1252, out);
    return 0;
}

#ifdef LSPTOOL_WITH_SWORD
// Finding no devotionals is not an error: a notice goes to stderr and the exit status is 0.
int RunImportList() {
    SwordDevotionals library;
    const std::vector<DevotionalModule> modules = library.List();
    if (modules.empty())
        std::cerr << "lsptool: import: the SWORD library holds no daily devotionals ('lsptool import --help' says how to install one)\n";
    for (const DevotionalModule& m : modules) {
        std::cout << AsUtf8(m.name) << "  " << AsUtf8(m.description);
        if (!m.language.empty()) std::cout << " (" << AsUtf8(m.language) << ")";
        std::cout << "\n";
    }
    return 0;
}

// With no -o, the module name is upper-cased (ASCII letters only) and kPackageExtension is
// appended, so "sme" becomes "SME" plus the extension.
int RunImportModule(const std::string& name, std::string output, bool force) {
    if (output.empty()) {
        output = name;
        for (char& c : output)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        output += kPackageExtension;
    }
    std::error_code error;
    // The existence test runs before SWORD is opened, so a refused overwrite costs no module read.
    if (!force && std::filesystem::exists(output, error)) return Fail("import: " + output + " exists; --force replaces it");
    SwordDevotionals library;
    const Result<ImportedDevotional> devotional = library.Read(name);
    if (!devotional) {
        std::cerr << "lsptool: import: " << AsUtf8(devotional.Error().Message()) << "\n";
        return 2;
    }
    std::string missing;
    int missingCount = 0;
    // A day the module has no text for is listed in the warning by its date key, and the package
    // still gets written.
    for (std::size_t d = 0; d < kPackageDays; ++d) {
        if (devotional->days[d]) continue;
        missing += " " + DevotionalKey(DayDates()[d]);
        ++missingCount;
    }
    // Written beside the target and renamed over it, so a failed write leaves an old file whole.
    const std::filesystem::path target(output);
    // For a target of "SME.LSP", the package is written to "SME.LSP.part" and then renamed over
    // the target.
    std::filesystem::path temporary = target;
    temporary += ".part";
    if (const Result<void> written = WritePackageFile(temporary, DevotionalPackage(devotional->module, devotional->days)); !written) {
        std::filesystem::remove(temporary, error);
        return Fail("import: cannot write " + output);
    }
    // If the rename fails, the .part file is removed so no partial file is left, and the old
    // target stays untouched.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return Fail("import: cannot write " + output);
    }
    // The warning comes only after a successful write, so it never goes with a failed import.
    if (missingCount > 0)
        std::cerr << "lsptool: import: " << AsUtf8(name) << " has no text for " << missingCount
                  << (missingCount == 1 ? " date, left empty:" : " dates, left empty:") << missing << "\n";
    // Reports how many days got text, for example "SME.LSP: 360 of N days from SME" when five are
    // missing.
    std::cout << output << ": " << kPackageDays - static_cast<std::size_t>(missingCount) << " of " << kPackageDays
              << " days from " << AsUtf8(name) << "\n";
    return 0;
}
#endif

// The same argument checks run whether or not SWORD support was built in, so misuse is reported
// the same way in both builds.
int RunImport(const std::vector<std::string>& args) {
    bool list = false, force = false;
    std::string module, output;
    // Flags may come in any order. One module name is allowed, and a bare "-o", a second name or
    // an unknown dash word is rejected.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list")
            list = true;
        else if (args[i] == "--force")
            force = true;
        else if (args[i] == "-o" && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == "-o" || !module.empty() || (args[i].size() > 1 && args[i][0] == '-'))
            return Usage("import: unexpected '" + args[i] + "'", kImportHelp);
        else
            module = args[i];
    }
    // --list excludes the module, -o and --force.
    if (list && (!module.empty() || !output.empty() || force)) return Usage("import --list takes nothing more", kImportHelp);
    if (!list && module.empty()) return Usage("import needs a MODULE, or --list", kImportHelp);
#ifdef LSPTOOL_WITH_SWORD
    return list ? RunImportList() : RunImportModule(module, output, force);
#else
    std::cerr << "lsptool: import: this lsptool was built without the SWORD library\n";
    return 2;
#endif
}

}  // namespace
}  // namespace lampstep

// The first argument picks the command and the rest go to its Run function. Help and version are
// handled before the command table is searched.
int main(int argc, char** argv) {
    using namespace lampstep;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given", kUsage);
    const std::string command = args[0];
    args.erase(args.begin());
    // The help is held as a std::string because the build help is assembled at run time.
    struct Command {
        const char* name;
        int (*run)(const std::vector<std::string>&);
        std::string help;
    } commands[] = {
        {"build", RunBuild, BuildHelp()},          {"dump", RunDump, kDumpHelp},
        {"check", RunCheck, kCheckHelp},          {"describe", RunDescribe, kDescribeHelp},
        {"settings", RunSettings, kSettingsHelp}, {"today", RunToday, kTodayHelp},
        {"import", RunImport, kImportHelp},
    };
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "lsptool " LAMPSTEP_VERSION "\n";
        return 0;
    }
    for (const auto& c : commands) {
        if (command != c.name) continue;
        // Help for a command is printed to stdout with exit status 0, and the command itself is
        // not run.
        if (WantsHelp(args)) {
            std::cout << c.help;
            return 0;
        }
        const int status = c.run(args);
        std::cout.flush();
        // Flushing first lets a failed write to stdout turn into exit status 1, even when the
        // command itself succeeded.
        return std::cout ? status : Fail("cannot write the output");
    }
    return Usage("unknown command '" + command + "'", kUsage);
}
