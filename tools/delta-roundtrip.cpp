// Reads one Delta JSON document per line on standard input, loads each into the editor's text
// area exactly as the editor does, and writes the written form back, one line per document.
// A line that is not a Delta document is reported on standard error and makes the exit status
// non-zero; the remaining lines are still processed.
#include "content/ContentDocument.h"
#include "widgets/editor/RichTextEdit.h"

#include <QApplication>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::ios::sync_with_stdio(false);

    RichTextEdit edit;
    int status = 0;
    long lineNumber = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        const QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
        if (!Content::parse(text)) {
            std::cerr << "delta-roundtrip: line " << lineNumber
                      << ": not a Delta document (a JSON array of insert operations, nested at "
                         "most "
                      << Content::kMaxDepth << " deep)\n";
            status = 1;
            continue;
        }
        edit.loadContent(text);
        std::cout << edit.contentJson().toStdString() << '\n';
    }
    std::cout.flush();
    return status;
}
