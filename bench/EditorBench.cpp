// The entry editor's costs on the UI thread: one keystroke (change notification, writing the
// document, comparing, handing it to the state) in a 20 KB formatted entry and in one that also
// holds a 5 MB pasted image; a caret move in the same entries; loading a 200 KB entry.
// Each is reported next to a baseline measured in the same run.
#include "BenchDiary.h"
#include "content/ContentDocument.h"
#include "state/AppState.h"
#include "platform/SystemDesktop.h"
#include "widgets/editor/EditorWidget.h"
#include "widgets/editor/RichTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <nlohmann/json.hpp>

namespace {

using OJson = nlohmann::ordered_json;

// About `bytes` of written form: paragraphs, headings, lists, a quote and a code block, with
// bold, italic, links and colours inside the lines.
QString formattedDocument(qsizetype bytes, qsizetype imageBytes = 0) {
    OJson ops = OJson::array();
    qsizetype size = 0;
    int i = 0;
    const auto add = [&](OJson op) {
        size += qsizetype(op.dump().size());
        ops.push_back(std::move(op));
    };
    while (size < bytes) {
        const QString text = bench::diaryText(i, 60);
        add({{"insert", text.left(20).toStdString()}});
        add({{"insert", "bold words"}, {"attributes", {{"bold", true}, {"color", "#FF1565C0"}}}});
        add({{"insert", text.mid(20).toStdString()}, {"attributes", {{"italic", true}}}});
        add({{"insert", "a link"}, {"attributes", {{"link", "https://example.org/"}}}});
        OJson nl = {{"insert", "\n"}};
        switch (i % 5) {
        case 1:
            nl["attributes"] = {{"header", 2}};
            break;
        case 2:
            nl["attributes"] = {{"list", i % 2 ? "bullet" : "ordered"}};
            break;
        case 3:
            nl["attributes"] = {{"blockquote", true}};
            break;
        case 4:
            nl["attributes"] = {{"code-block", true}};
            break;
        default:
            break;
        }
        add(nl);
        if (imageBytes > 0 && i == 10) {
            const std::string data =
                "data:image/png;base64," + std::string(size_t(imageBytes), 'A') + "|w=420|h=210";
            ops.push_back({{"insert", {{"image", data}}}});
            ops.push_back({{"insert", "\n"}});
        }
        ++i;
    }
    return QString::fromStdString(ops.dump());
}

struct Fixture {
    std::unique_ptr<QTemporaryDir> home = bench::isolateEnvironment();
    AppState state;
    SystemDesktop desktop;
    std::unique_ptr<EditorWidget> editor;

    explicit Fixture(const QString &content) {
        state.loadEntryForDate(state.clock().todayMidnight());
        state.updateCurrentEntryContent(content);
        editor = std::make_unique<EditorWidget>(state, desktop);
        editor->resize(1000, 800);
        editor->show();
        QCoreApplication::processEvents();
    }
};

// The work the editor cannot avoid for a document of this size: copying its text and
// comparing it with the previous one.
double copyCompareSeconds(const QString &text) {
    QString previous = text;
    previous.detach();
    QElapsedTimer t;
    constexpr int n = 20;
    t.start();
    for (int i = 0; i < n; ++i) {
        QString copy = text;
        copy.detach();
        copy[copy.size() - 2] = QChar(u'0' + i % 10);
        benchmark::DoNotOptimize(copy == previous);
    }
    return t.nsecsElapsed() / 1e9 / n;
}

void keystroke(benchmark::State &bs, qsizetype imageBytes) {
    Fixture f(formattedDocument(20 * 1024, imageBytes));
    if (!f.state.currentEntry()) {
        bs.SkipWithError("no open entry");
        return;
    }
    RichTextEdit *edit = f.editor->textEdit();
    QTextCursor c(edit->document());
    c.movePosition(QTextCursor::End);
    const QString before = edit->contentJson();
    QElapsedTimer t;
    t.start();
    for (auto _ : bs)
        c.insertText(QStringLiteral("x")); // the document's change notification runs it all
    const double perKey = t.nsecsElapsed() / 1e9 / double(bs.iterations());
    if (f.state.currentEntry()->contentText().size() != before.size() + qsizetype(bs.iterations()))
        bs.SkipWithError("the edits did not reach the state");
    const double baseline = copyCompareSeconds(f.state.currentEntry()->contentText());
    // Second baseline: the same keystroke in a plain QTextEdit holding the same text, i.e. what
    // Qt itself spends on the change and its layout, without the editor's work.
    QTextEdit plain;
    plain.resize(1000, 800);
    plain.setPlainText(edit->toPlainText());
    plain.show();
    QCoreApplication::processEvents();
    QTextCursor pc(plain.document());
    pc.movePosition(QTextCursor::End);
    QElapsedTimer pt;
    pt.start();
    for (qint64 i = 0; i < bs.iterations(); ++i)
        pc.insertText(QStringLiteral("x"));
    const double plainKey = pt.nsecsElapsed() / 1e9 / double(bs.iterations());
    bs.counters["textedit_ms"] = plainKey * 1000;
    bs.counters["ratio_to_textedit"] = perKey / plainKey;
    bs.counters["written_KB"] = double(before.size()) / 1024;
    bs.counters["baseline_ms"] = baseline * 1000;
    bs.counters["ms"] = perKey * 1000;
    bs.counters["ratio_to_baseline"] = perKey / baseline;
}

void BM_Keystroke20KB(benchmark::State &bs) {
    keystroke(bs, 0);
}
BENCHMARK(BM_Keystroke20KB)->Unit(benchmark::kMicrosecond)->Iterations(500)->UseRealTime();

void BM_Keystroke20KBWith5MBImage(benchmark::State &bs) {
    keystroke(bs, 5 * 1024 * 1024);
}
BENCHMARK(BM_Keystroke20KBWith5MBImage)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->UseRealTime();

// A caret move is activity only: no writing, so its cost does not grow with an image.
void BM_CaretMoveWith5MBImage(benchmark::State &bs) {
    Fixture f(formattedDocument(20 * 1024, 5 * 1024 * 1024));
    RichTextEdit *edit = f.editor->textEdit();
    int position = 0;
    const int length = edit->document()->characterCount() - 1;
    QElapsedTimer t;
    t.start();
    for (auto _ : bs) {
        QTextCursor c = edit->textCursor();
        c.setPosition(position = (position + 7) % length);
        edit->setTextCursor(c);
    }
    const double perMove = t.nsecsElapsed() / 1e9 / double(bs.iterations());
    const double baseline = copyCompareSeconds(f.state.currentEntry()->contentText());
    bs.counters["baseline_ms"] = baseline * 1000;
    bs.counters["ms"] = perMove * 1000;
    bs.counters["ratio_to_baseline"] = perMove / baseline;
}
BENCHMARK(BM_CaretMoveWith5MBImage)->Unit(benchmark::kMicrosecond)->Iterations(500)->UseRealTime();

// Loading as the editor does when it opens an entry: the document and its first written form.
void BM_Load200KB(benchmark::State &bs) {
    const QString content = formattedDocument(200 * 1024);
    RichTextEdit edit;
    edit.resize(1000, 800);
    edit.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : bs) {
        edit.loadContent(content);
        benchmark::DoNotOptimize(edit.contentJson());
    }
    const double perLoad = timer.nsecsElapsed() / 1e9 / double(bs.iterations());
    // Baseline: only parsing the JSON text of the same document.
    QElapsedTimer t;
    t.start();
    constexpr int n = 10;
    for (int i = 0; i < n; ++i)
        benchmark::DoNotOptimize(Content::parse(content));
    const double baseline = t.nsecsElapsed() / 1e9 / n;
    bs.counters["written_KB"] = double(content.size()) / 1024;
    bs.counters["baseline_ms"] = baseline * 1000;
    bs.counters["ms"] = perLoad * 1000;
    bs.counters["ratio_to_baseline"] = perLoad / baseline;
}
BENCHMARK(BM_Load200KB)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
