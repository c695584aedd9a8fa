// The editor's reader and writer of documents: anything a stored entry may hold (a document,
// or text that is not one: older plain text, a damaged body, one nested deeper than a document
// may) must load into the text area without a crash, and what the editor writes must be a
// document that loads and writes back to itself, or an entry would change a little at every
// opening.

#include "FuzzCheck.h"
#include "content/ContentDocument.h"
#include "widgets/editor/RichTextEdit.h"

#include <QApplication>

namespace {
// Both live as long as the process and are never destroyed: Qt's font caches, torn down in
// an exit-time destructor, would otherwise show up as leaks in the final check.
QApplication *g_app = nullptr;
RichTextEdit *g_edit = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_app = new QApplication(*argc, *argv);
    g_edit = new RichTextEdit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    g_edit->loadContent(text);
    const QString written = g_edit->contentJson();
    FUZZ_EXPECT(Content::parse(written).has_value());
    g_edit->loadContent(written);
    FUZZ_EXPECT(g_edit->contentJson() == written);
    return 0;
}
