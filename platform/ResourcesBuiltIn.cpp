// The resources compiled in from resources/ (Qt's resource system), read once.
#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <string>

#include "platform/Resources.h"
#include "platform/text/Windows1252Case.h"

// Q_INIT_RESOURCE is used at global scope, outside the lampstep namespace, and registers the
// compiled-in resources named lampstep_resources.
static void InitLampstepResources() { Q_INIT_RESOURCE(lampstep_resources); }

namespace lampstep {

namespace {

ResourceScript LoadAll() {
    InitLampstepResources();
    ResourceScript script;
    // Every .txt file under :/lampstep, in subfolders too, is parsed into the one script. A
    // command name declared in one file is therefore known to the files read after it.
    QDirIterator it(QStringLiteral(":/lampstep"), QStringList{QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray data = file.readAll();
        const Result<void> read =
            ParseResourceScript(std::string_view(data.constData(), static_cast<std::size_t>(data.size())), script);
        // A file with a mistake keeps what was read before the mistake, and loading goes on with
        // the next file.
        if (!read) {
            // Built-in data: a mistake in it is the developer's, so say where.
            const Problem& problem = read.Error().Problems().front();
            std::fprintf(stderr, "lampstep: %s:%zu: %s\n", qPrintable(path), problem.line, problem.message.c_str());
        }
    }
    return script;
}

}  // namespace

const ResourceScript& BuiltInResources() {
    // A local static, so LoadAll runs on the first call only.
    static const ResourceScript script = LoadAll();
    return script;
}

const MenuResource* FindMenuResource(std::string_view name) {
    // A linear scan with a case-insensitive compare, since the map itself orders names
    // case-sensitively.
    for (const auto& [key, menu] : BuiltInResources().menus)
        if (Windows1252EqualNoCase(key, name)) return &menu;
    return nullptr;
}

const DialogResource* FindDialogResource(std::string_view name) {
    for (const auto& [key, dialog] : BuiltInResources().dialogs)
        if (Windows1252EqualNoCase(key, name)) return &dialog;
    return nullptr;
}

const std::vector<AcceleratorResource>* FindAcceleratorResource(int id) {
    const auto& tables = BuiltInResources().accelerators;
    const auto it = tables.find(id);
    return it == tables.end() ? nullptr : &it->second;
}

}  // namespace lampstep
