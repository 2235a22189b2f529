/*
 * Parses the peer's command line into PeerOptions and then answers DDE transactions as a Logos or
 * a Parsons concordance program would. Request, Poke and Execute each log the transaction first,
 * then ask Overridden whether the options force silence or a refusal, and only otherwise work out
 * a real answer. Every answer from these three passes through Finish, which counts the
 * conversation's transactions and hands it to endConversation_ once it reaches endAfter. Logos is
 * served through Request on System and Data items and Poke on Passage items, while Parsons is
 * served through bracketed Execute commands, some of which write their reply into the client's
 * shared block. Names of topics, items and translations are compared without case in Windows-1252.
 */
#include "tools/concordance-peer/ConcordancePeer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "concordance/ConcordanceProtocol.h"
#include "platform/dde/Ddeml.h"
#include "platform/dde/GlobalMemory.h"
#include "platform/text/Windows1252Case.h"

namespace lampstep {

const char* const kPeerUsage =
    "Usage: concordance-peer --service NAME --protocol logos|parsons [options]\n"
    "Offers the DDE service NAME on the session bus and answers as a concordance program.\n"
    "\n"
    "  --version TEXT          the program version it reports (logos 2.00, parsons 3.0)\n"
    "  --translations \"A B\"    the translations it has loaded (default \"KJV NIV NASB\")\n"
    "  --translation-text TEXT parsons: the exact list it writes for LoadTranslations\n"
    "                          (default the translations joined by single blanks)\n"
    "  --num-versions TEXT     logos: the exact NumVersions answer (default the count)\n"
    "  --reject-translation    refuse to load any translation\n"
    "  --reject-goto           refuse every passage\n"
    "  --refuse NAME           refuse the item or command NAME (Version, VerAbr1, GoTo,\n"
    "                          Activate, LoadTranslations...); may be repeated\n"
    "  --no-answer NAME        never answer the item or command NAME; may be repeated\n"
    "  --silent                never answer a transaction\n"
    "  --end-after N           end each conversation after its N-th transaction\n"
    "  --log FILE              append each transaction to FILE, one tab-separated line:\n"
    "                          kind, topic, item, data up to its NUL, bytes received,\n"
    "                          and, only when the bytes after that NUL are not all zero,\n"
    "                          those bytes\n"
    "  --help                  show this text\n"
    "\n"
    "It prints one line when it is ready and runs until it is stopped.\n";

namespace {

// The text of a CF_TEXT block: up to its first NUL.
std::string UpToNul(const std::string& data) { return data.substr(0, data.find('\0')); }

// Keeps a log line on one line whatever the data holds.
std::string Escape(const std::string& text) {
    // Backslashes are doubled so the escapes stay unambiguous: byte 0x01 becomes \x01, a tab \t,
    // and bytes from 0x80 pass through unchanged.
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (byte < 0x20) {
            // Room for the four characters of \xNN and the terminating NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else out += c;
    }
    return out;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    // Splits on whitespace, so runs of blanks make no empty words: "  KJV  NIV " gives KJV and
    // NIV.
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// "[Name(argument)]" → argument; the shared-block commands carry a decimal handle.
std::optional<std::string> Argument(const std::string& command, const std::string& name) {
    const std::string head = "[" + name + "(";
    // The name must match exactly, case included, and the size check leaves room for ")]":
    // "[GoTo()]" gives an empty argument.
    if (command.rfind(head, 0) != 0 || command.size() < head.size() + 2) return std::nullopt;
    if (command.compare(command.size() - 2, 2, ")]") != 0) return std::nullopt;
    return command.substr(head.size(), command.size() - head.size() - 2);
}

// A command's name: from its "[" to its "(" or "]"; the whole text when it has no "[".
std::string CommandName(const std::string& command) {
    if (!command.starts_with("[")) return command;
    // "[Activate]" gives Activate and "[GoTo(x)]" gives GoTo; with neither "(" nor "]", the rest
    // after "[" is taken.
    return command.substr(1, command.find_first_of("(]") - 1);
}

std::optional<std::string> Quoted(const std::optional<std::string>& argument) {
    // Both quotes are required; "\"\"" gives an empty string, which GoTo then refuses.
    if (!argument || argument->size() < 2 || argument->front() != '"' || argument->back() != '"') {
        return std::nullopt;
    }
    return argument->substr(1, argument->size() - 2);
}

std::optional<HGLOBAL> Handle(const std::optional<std::string>& argument) {
    if (!argument || argument->empty() || argument->size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : *argument) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Only decimal digits, at most ten of them, nonzero and within 32 bits: 4294967296 has ten
    // digits but is refused here.
    if (value == 0 || value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<HGLOBAL>(value);
}

}  // namespace

Result<PeerOptions> ParsePeerOptions(const std::vector<std::string>& args) {
    PeerOptions options;
    bool protocolGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next argument by moving i past it, so the loop resumes after the value.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--service" || arg == "--protocol" || arg == "--version" || arg == "--translations" ||
            arg == "--translation-text" || arg == "--num-versions" || arg == "--refuse" ||
            arg == "--no-answer" || arg == "--end-after" || arg == "--log") {
            const std::optional<std::string> v = value();
            if (!v) return Error(arg + " needs a value");
            // A repeated option overwrites the earlier value, except --refuse and --no-answer,
            // which collect every name.
            if (arg == "--service") options.service = *v;
            else if (arg == "--version") options.version = *v;
            else if (arg == "--translations") options.translations = Words(*v);
            else if (arg == "--translation-text") options.translationText = *v;
            else if (arg == "--num-versions") options.numVersions = *v;
            else if (arg == "--refuse") options.refused.push_back(*v);
            else if (arg == "--no-answer") options.unanswered.push_back(*v);
            else if (arg == "--log") options.logFile = *v;
            else if (arg == "--protocol") {
                if (*v == "logos") options.protocol = PeerProtocol::Logos;
                else if (*v == "parsons") options.protocol = PeerProtocol::Parsons;
                else return Error("--protocol is logos or parsons");
                protocolGiven = true;
            } else {
                // The only option left here is --end-after; the end check refuses "5x" and the
                // range refuses 0.
                char* end = nullptr;
                const long n = std::strtol(v->c_str(), &end, 10);
                if (v->empty() || *end != '\0' || n < 1 || n > 1000000)
                    return Error("--end-after needs a count from 1");
                options.endAfter = static_cast<int>(n);
            }
        } else if (arg == "--reject-translation") {
            options.rejectTranslation = true;
        } else if (arg == "--reject-goto") {
            options.rejectGoto = true;
        } else if (arg == "--silent") {
            options.silent = true;
        } else {
            // --help is not known here; main answers it before parsing.
            return Error("unknown option " + arg);
        }
    }
    if (options.service.empty()) return Error("--service is required");
    if (!protocolGiven) return Error("--protocol is required");
    return options;
}

ConcordancePeer::ConcordancePeer(PeerOptions options, std::function<void(std::uint32_t)> endConversation)
    : options_(std::move(options)), endConversation_(std::move(endConversation)) {}

std::string ConcordancePeer::Version() const {
    if (options_.version) return *options_.version;
    // Logos defaults to 2.00 and Parsons to 3.0.
    return options_.protocol == PeerProtocol::Logos ? "2.00" : "3.0";
}

bool ConcordancePeer::HasTranslation(const std::string& name) const {
    for (const std::string& t : options_.translations) {
        if (Windows1252EqualNoCase(t, name)) return true;
    }
    return false;
}

void ConcordancePeer::Log(const std::string& kind, const std::string& topic, const std::string& item,
                          const std::string& data) {
    if (options_.logFile.empty()) return;
    // The file is opened in append mode for each line and closed at the end of the call, so each
    // line is written out as soon as it is logged.
    std::ofstream log(options_.logFile, std::ios::app | std::ios::binary);
    log << kind << '\t' << Escape(topic) << '\t' << Escape(item) << '\t' << Escape(UpToNul(data)) << '\t'
        << data.size();
    // A block is the command, its NUL and zeros: anything else after the NUL is shown.
    const std::size_t nul = data.find('\0');
    // "[Activate]" followed by zeros adds no field, while a block with text after its NUL adds
    // everything after that NUL, later NULs shown as \x00.
    if (nul != std::string::npos && data.find_first_not_of('\0', nul) != std::string::npos) {
        log << '\t' << Escape(data.substr(nul + 1));
    }
    log << '\n';
}

std::optional<DdeAnswer> ConcordancePeer::Overridden(const std::string& name) const {
    auto listed = [&name](const std::vector<std::string>& names) {
        for (const std::string& n : names)
            if (Windows1252EqualNoCase(n, name)) return true;
        return false;
    };
    // Silence and --no-answer win over --refuse for the same name.
    if (options_.silent || listed(options_.unanswered)) return DdeAnswer::NoAnswer;
    if (listed(options_.refused)) return DdeAnswer::Refused;
    return std::nullopt;
}

bool ConcordancePeer::AcceptTopic(const std::string& topic) {
    bool served = false;
    if (options_.protocol == PeerProtocol::Logos) {
        served = Windows1252EqualNoCase(topic, "System") || Windows1252EqualNoCase(topic, "Data") ||
                 Windows1252EqualNoCase(topic, "Passage");
    } else {
        served = Windows1252EqualNoCase(topic, "Verses");
    }
    Log(served ? "CONNECT" : "REFUSED-TOPIC", topic, "", "");
    return served;
}

void ConcordancePeer::Disconnected(const DdeConversationInfo& conversation) {
    // Dropping the count lets a reused conversation id start again from zero.
    transactions_.erase(conversation.id);
    Log("DISCONNECT", conversation.topic, "", "");
}

DdeAnswer ConcordancePeer::Finish(const DdeConversationInfo& conversation, DdeAnswer answer) {
    // The count includes this transaction: with endAfter 2, the second transaction is answered,
    // the conversation is handed to endConversation_, and its count is reset.
    const int count = ++transactions_[conversation.id];
    if (options_.endAfter > 0 && count >= options_.endAfter) {
        transactions_.erase(conversation.id);
        endConversation_(conversation.id);
    }
    return answer;
}

DdeAnswer ConcordancePeer::Request(const DdeConversationInfo& conversation, const std::string& item,
                                   unsigned format, std::string& data) {
    // Logged before the override check, so requests that go unanswered are still in the log.
    Log("REQUEST", conversation.topic, item, "");
    if (const auto answer = Overridden(item)) return Finish(conversation, *answer);
    std::optional<std::string> text;
    if (options_.protocol == PeerProtocol::Logos && format == CF_TEXT) {
        if (Windows1252EqualNoCase(conversation.topic, "System") && Windows1252EqualNoCase(item, "Version")) {
            text = Version();
        } else if (Windows1252EqualNoCase(conversation.topic, "Data") && Windows1252EqualNoCase(item, "NumVersions")) {
            // With three translations loaded and no --num-versions, the answer is "3".
            text = options_.numVersions.value_or(std::to_string(options_.translations.size()));
        } else if (Windows1252EqualNoCase(conversation.topic, "Data") && item.size() > 6 &&
                   Windows1252EqualNoCase(item.substr(0, 6), "VerAbr")) {
            const std::string digits = item.substr(6);
            if (digits.size() <= 6 && digits.find_first_not_of("0123456789") == std::string::npos) {
                // At most six digits, so stoul cannot overflow; VerAbr0 is the first translation,
                // and VerAbr3 is refused when only three are loaded.
                const std::size_t i = std::stoul(digits);
                if (i < options_.translations.size()) text = options_.translations[i];
            }
        }
    }
    // The answer ends with a NUL as CF_TEXT text does; an item that is not matched, another format
    // or any Parsons request is refused.
    if (text) data = *text + '\0';
    return Finish(conversation, text ? DdeAnswer::Acknowledged : DdeAnswer::Refused);
}

DdeAnswer ConcordancePeer::Poke(const DdeConversationInfo& conversation, const std::string& item,
                                unsigned format, const std::string& data) {
    const std::string text = UpToNul(data);
    Log("POKE", conversation.topic, item, data);
    if (const auto answer = Overridden(item)) return Finish(conversation, *answer);
    bool done = false;
    if (options_.protocol == PeerProtocol::Logos && format == CF_TEXT &&
        Windows1252EqualNoCase(conversation.topic, "Passage")) {
        // CurVer succeeds only for a translation in the list; CurRef takes any text that is not
        // empty.
        if (Windows1252EqualNoCase(item, "CurVer")) done = !options_.rejectTranslation && HasTranslation(text);
        else if (Windows1252EqualNoCase(item, "CurRef")) done = !options_.rejectGoto && !text.empty();
    }
    return Finish(conversation, done ? DdeAnswer::Acknowledged : DdeAnswer::Refused);
}

DdeAnswer ConcordancePeer::Execute(const DdeConversationInfo& conversation, const std::string& command) {
    const std::string text = UpToNul(command);
    Log("EXECUTE", conversation.topic, "", command);
    // Overrides go by the command's name, so --refuse GoTo also catches "[GoTo(\"John 3:16\")]";
    // Logos refuses every Execute.
    if (const auto answer = Overridden(CommandName(text))) return Finish(conversation, *answer);
    const DdeAnswer answer = options_.protocol == PeerProtocol::Parsons ? ParsonsCommand(conversation, text) : DdeAnswer::Refused;
    return Finish(conversation, answer);
}

DdeAnswer ConcordancePeer::ParsonsCommand(const DdeConversationInfo& conversation, const std::string& command) {
    auto done = [](bool ok) { return ok ? DdeAnswer::Acknowledged : DdeAnswer::Refused; };
    // Only into the asker's own block of the protocol's size.
    auto write = [&conversation](std::uint32_t block, const std::string& text) {
        return WriteSharedBlock(block, text, static_cast<pid_t>(conversation.clientPid), kSharedBlockSize);
    };
    // Tried in this order; anything unmatched succeeds only as exactly "[Activate]". Command names
    // match case-sensitively here, though Overridden ignores case.
    if (const auto block = Handle(Argument(command, "LoadProgVersion"))) {
        return done(write(*block, Version()));
    }
    if (const auto block = Handle(Argument(command, "LoadTranslations"))) {
        std::string list;
        // The default list is joined by single blanks: KJV NIV NASB.
        for (const std::string& t : options_.translations) list += (list.empty() ? "" : " ") + t;
        return done(write(*block, options_.translationText.value_or(list)));
    }
    if (const auto name = Quoted(Argument(command, "Translation"))) {
        return done(!options_.rejectTranslation && HasTranslation(*name));
    }
    if (const auto reference = Quoted(Argument(command, "GoTo"))) {
        return done(!options_.rejectGoto && !reference->empty());
    }
    return done(command == "[Activate]");
}

}  // namespace lampstep
