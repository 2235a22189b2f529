/*
 * Implements the dialog-control wrappers on Qt widgets. Each call looks up the dialog's widget for
 * its id afresh through TDialog::Control, and does nothing or answers LB_ERR when that widget is
 * missing or of another kind. List boxes are QListWidgets. AddEntry places new entries in order in
 * sorted lists, and the file names from DirectoryList keep their raw bytes in a separate item
 * role, so GetString returns them unchanged. List changes made here are wrapped in Quiet, so the
 * list sends no notifications for them.
 */
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/Dialog.h"
#include "platform/DialogControlsInternal.h"
#include "platform/WidgetsInternal.h"
#include "platform/system/DosDirectory.h"

namespace lampstep {

namespace {

QListWidget* ListOf(QWidget* w) { return qobject_cast<QListWidget*>(w); }

// A listed file keeps its name's bytes here: it shows in the locale's encoding (UTF-8), and
// hands back exactly the bytes that name the file.
constexpr int kFileNameRole = Qt::UserRole + 1;

// Only entries made by DirectoryList have the file-name role set.
bool IsFileEntry(const QListWidgetItem* item) { return item->data(kFileNameRole).isValid(); }

// What an entry stands for: a listed file's name as its bytes, any other entry's text.
std::string EntryValue(const QListWidgetItem* item) {
    // The stored bytes are returned, so names in any encoding come back exactly as they are.
    if (IsFileEntry(item)) return item->data(kFileNameRole).toByteArray().toStdString();
    return FromQt(item->text());
}

// The order of a sorted list box: Qt's case-insensitive comparison of the texts as shown, which
// also folds letters beyond Windows-1252; not the comparison of names (Windows1252Case.h).
int ListBoxOrder(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// Quietly: programmatic changes send no notification, as on Windows.
class Quiet {
public:
    // Remembers whether notifications were already blocked and restores that state on destruction,
    // so a nested Quiet does not unblock them too early.
    explicit Quiet(QWidget* list) : list_(list), was_(ListNotificationsBlocked(list)) {
        BlockListNotifications(list_, true);
    }
    ~Quiet() { BlockListNotifications(list_, was_); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    QWidget* list_;
    bool was_;
};

// The entry shown as `item` in its place; a listed file also keeps the bytes of its name.
int AddEntry(QListWidget* list, const QString& item, const QByteArray& fileName) {
    if (!list) return LB_ERR;
    int index = list->count();
    if (IsSortedList(list)) {
        // After any equal entries, as Windows inserts into a sorted list.
        int low = 0, high = list->count();
        // Finds the first entry that sorts after the new one. With "a", "b", "b", "c" and a new
        // "B", low ends at 3, after both equal entries.
        while (low < high) {
            const int mid = (low + high) / 2;
            if (ListBoxOrder(list->item(mid)->text(), item) <= 0) low = mid + 1;
            else high = mid;
        }
        index = low;
    }
    Quiet quiet(list);
    auto entry = std::make_unique<QListWidgetItem>(item);
    // The null array that AddString passes marks an ordinary entry and leaves the role unset.
    if (!fileName.isNull()) entry->setData(kFileNameRole, fileName);
    // The list owns the item once it is inserted, so the pointer is released only at that point.
    list->insertItem(index, entry.release());
    return index;
}

}  // namespace

// ---- TControl ----

QWidget* TControl::Widget() const { return parent_ ? parent_->Control(id_) : nullptr; }

bool TControl::IsWindow() const { return Widget() != nullptr; }

std::string TControl::GetWindowText(std::size_t maxChars) const {
    std::string text = FromQt(ControlText(Widget()));
    // Cuts the converted text to at most maxChars bytes; npos keeps it whole.
    if (text.size() > maxChars) text.resize(maxChars);
    return text;
}

void TControl::SetWindowText(std::string_view text) { SetControlText(Widget(), ToQt(text)); }

void TControl::EnableWindow(bool enable) {
    if (QWidget* w = Widget()) w->setEnabled(enable);
}

bool TControl::IsWindowEnabled() const {
    QWidget* w = Widget();
    return w && w->isEnabled();
}

TRect TControl::GetClientRect() const {
    QWidget* w = Widget();
    return w ? TRect{0, 0, w->width(), w->height()} : TRect{};
}

TRect TControl::GetPlacement() const {
    QWidget* w = Widget();
    return w ? TRect{w->x(), w->y(), w->x() + w->width(), w->y() + w->height()} : TRect{};
}

void TControl::MoveWindow(int x, int y, int width, int height) {
    // Negative sizes are clamped to 0 before they reach Qt.
    if (QWidget* w = Widget()) w->setGeometry(x, y, std::max(0, width), std::max(0, height));
}

void TControl::SetFocus() {
    if (QWidget* w = Widget()) w->setFocus(Qt::OtherFocusReason);
}

// ---- TListBox ----

int TListBox::DirectoryList(UINT /*attributes*/, std::string_view pathSpec) {
    if (!ListOf(Widget())) return LB_ERR;
    std::filesystem::path dir;
    std::string_view pattern = pathSpec;
    if (const auto slash = pathSpec.rfind('/'); slash != std::string_view::npos) {
        dir = std::string(pathSpec.substr(0, slash + 1));
        pattern = pathSpec.substr(slash + 1);
    } else {
        std::error_code error;
        dir = std::filesystem::current_path(error);
        if (error) return LB_ERR;
    }
    int last = LB_ERR;
    // Each name is lower-cased before it is shown and stored. When nothing matches, last stays
    // LB_ERR.
    for (const std::string& name : ListNormalFiles(dir, pattern)) {
        const QByteArray bytes = QByteArray::fromStdString(LowerCaseName(name));
        last = AddEntry(ListOf(Widget()), QFile::decodeName(bytes), bytes);
    }
    return last;
}

void TListBox::ClearList() {
    if (auto* list = ListOf(Widget())) {
        Quiet quiet(list);
        list->clear();
    }
}

int TListBox::AddString(std::string_view text) { return AddEntry(ListOf(Widget()), ToQt(text), {}); }

int TListBox::InsertString(std::string_view text, int index) {
    auto* list = ListOf(Widget());
    // Unlike AddString, this ignores sorting. Any negative index appends, while an index past the
    // end fails.
    if (!list || index > list->count()) return LB_ERR;
    if (index < 0) index = list->count();
    Quiet quiet(list);
    list->insertItem(index, ToQt(text));
    return index;
}

int TListBox::DeleteString(int index) {
    auto* list = ListOf(Widget());
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    Quiet quiet(list);
    // takeItem removes the item without deleting it, so the unique_ptr deletes it; the new count
    // is returned.
    std::unique_ptr<QListWidgetItem> doomed(list->takeItem(index));
    return list->count();
}

int TListBox::GetCount() const {
    auto* list = ListOf(Widget());
    return list ? list->count() : LB_ERR;
}

int TListBox::GetSelIndex() const {
    auto* list = ListOf(Widget());
    if (!list) return LB_ERR;
    const auto selected = list->selectedItems();
    // Gives the row of the first selected item, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

int TListBox::SetSelIndex(int index) {
    auto* list = ListOf(Widget());
    if (!list) return LB_ERR;
    Quiet quiet(list);
    if (index < 0) {
        list->clearSelection();
        // -1 clears the selection and returns 0; any other negative index also clears it but
        // returns LB_ERR.
        list->setCurrentRow(-1, QItemSelectionModel::Clear);
        return index == -1 ? 0 : LB_ERR;
    }
    if (index >= list->count()) return LB_ERR;
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // The list scrolls so that the chosen entry is visible.
    list->scrollToItem(list->item(index));
    return index;
}

std::string TListBox::GetString(int index) const {
    auto* list = ListOf(Widget());
    if (!list || index < 0 || index >= list->count()) return {};
    return EntryValue(list->item(index));
}

int TListBox::GetStringLen(int index) const {
    auto* list = ListOf(Widget());
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    // The length counts the bytes GetString returns, so a file entry counts the raw bytes of its
    // name.
    return static_cast<int>(GetString(index).size());
}

std::string TListBox::GetSelString() const { return GetString(GetSelIndex()); }

int TListBox::FindString(std::string_view prefix, int startIndex) const {
    auto* list = ListOf(Widget());
    if (!list || list->count() == 0) return LB_ERR;
    // A prefix is read as the entries it is held against are: file names as file names.
    const QString wanted = ToQt(prefix);
    // The prefix is decoded both ways, so file entries are compared with the locale-decoded form
    // they show.
    const QString wantedName = QFile::decodeName(QByteArray(prefix.data(), static_cast<qsizetype>(prefix.size())));
    const int count = list->count();
    // From the entry after startIndex, round to the top again, as LB_FINDSTRING searches.
    const int first = startIndex < 0 || startIndex >= count ? 0 : startIndex + 1;
    for (int i = 0; i < count; ++i) {
        const int row = (first + i) % count;
        const QListWidgetItem* item = list->item(row);
        if (item->text().startsWith(IsFileEntry(item) ? wantedName : wanted, Qt::CaseInsensitive)) return row;
    }
    return LB_ERR;
}

int TListBox::SetSelString(std::string_view prefix, int startIndex) {
    const int found = FindString(prefix, startIndex);
    // When nothing matches, the selection stays untouched.
    if (found < 0) return LB_ERR;
    return SetSelIndex(found);
}

// ---- TEdit ----

TEdit::TEdit(TDialog* parent, int resourceId, std::size_t textLimit)
    : TControl(parent, resourceId), textLimit_(textLimit) {
    // The limit applies only to a single-line edit that already exists at construction; a limit of
    // 0 sets none.
    if (auto* e = qobject_cast<QLineEdit*>(Widget()); e && textLimit_ > 0)
        e->setMaxLength(static_cast<int>(textLimit_));
}

void TEdit::SetReadOnly(bool readOnly) {
    // Single-line and multi-line edits both take the flag; any other widget is left as it is.
    if (auto* e = qobject_cast<QLineEdit*>(Widget())) e->setReadOnly(readOnly);
    else if (auto* t = qobject_cast<QTextEdit*>(Widget())) t->setReadOnly(readOnly);
}

bool TEdit::IsReadOnly() const {
    if (auto* e = qobject_cast<QLineEdit*>(Widget())) return e->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(Widget())) return t->isReadOnly();
    return false;
}

// ---- TButton ----

UINT TButton::GetCheck() const {
    auto* b = qobject_cast<QAbstractButton*>(Widget());
    // The result is also 0 when the control is missing or is not a button.
    return b && b->isChecked() ? 1 : 0;
}

void TButton::SetCheck(UINT check) {
    if (auto* b = qobject_cast<QAbstractButton*>(Widget())) {
        // The button is made checkable first because Qt ignores setChecked on a button that is not
        // checkable. Any nonzero value counts as checked.
        b->setCheckable(true);
        b->setChecked(check != 0);
    }
}

}  // namespace lampstep
