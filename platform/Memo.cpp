#include "platform/Memo.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <utility>

namespace {

struct TRow {
    qsizetype Start, Length;
};

// Rows of Text as the box's own layout breaks them: the same font, text
// option and width, and no more than Max of them.
std::vector<TRow> LayOutRows(const QString& Text, const QFont& Font, const QTextOption& Option,
                             qreal Width, std::size_t Max) {
    QTextLayout layout(Text, Font);
    layout.setTextOption(Option);
    std::vector<TRow> rows;
    layout.beginLayout();
    while (rows.size() < Max) {
        QTextLine row = layout.createLine();
        if (!row.isValid())
            break;
        row.setLeadingIncluded(true);
        row.setLineWidth(Width);
        rows.push_back({row.textStart(), row.textLength()});
    }
    layout.endLayout();
    return rows;
}

// Where a row of a line's beginning may still be cut differently from the
// row of the whole line: breaks and glyph widths look a few characters ahead.
constexpr qsizetype UnsettledTail = 64;

} // namespace

TMemo::TMemo(QWidget* Parent) : QPlainTextEdit(Parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Always there, so the width of the rows never changes when it appears.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void TMemo::LayOutForReading() {
    ensurePolished();
    // A box that has not been shown yet has not had its size applied, and its
    // rows would be laid out for the wrong width.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(size(), QSize());
        QCoreApplication::sendEvent(this, &resize);
        setAttribute(Qt::WA_PendingResizeEvent, false);
        // The viewport has its width only now; wrap the rows again for it.
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
}

// The box lays out a whole line at once, and one line of megabytes takes
// seconds and gigabytes. A row depends only on the text up to a little past
// its end, so the rows are taken from ever longer beginnings of the line
// until the rows wanted are settled: the cost follows the rows taken, never
// the length of the line.
void TMemo::AppendRows(const QString& Line, std::size_t Wanted, std::vector<QString>& Rows) const {
    if (Line.isEmpty()) {
        Rows.push_back(Line);
        return;
    }
    const QTextDocument* doc = document();
    const QTextOption option = doc->defaultTextOption();
    // As the box's own layout reckons the width of its rows.
    qreal width = viewport()->width();
    if (width <= 0)
        width = qreal(INT_MAX);
    width -= 2 * doc->documentMargin();
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        width -= QFontMetrics(doc->defaultFont()).horizontalAdvance(QChar(0x21B5));

    qsizetype length = std::min<qsizetype>(Line.size(), 1024);
    for (;;) {
        // Never between the two halves of a surrogate pair.
        if (length < Line.size() && Line[length].isLowSurrogate())
            ++length;
        const bool whole = length == Line.size();
        const std::vector<TRow> rows =
            LayOutRows(whole ? Line : Line.left(length), doc->defaultFont(), option, width, Wanted);
        std::size_t settled = rows.size();
        if (!whole)
            while (settled > 0 &&
                   rows[settled - 1].Start + rows[settled - 1].Length > length - UnsettledTail)
                --settled;
        if (whole || settled >= Wanted) {
            for (std::size_t i = 0; i < std::min(settled, Wanted); ++i)
                Rows.push_back(Line.mid(rows[i].Start, rows[i].Length));
            return;
        }
        length = std::min(Line.size(), length * 2);
    }
}

std::vector<QString> TMemo::Lines(std::size_t Limit) {
    LayOutForReading();
    std::vector<QString> lines;
    const QTextBlock last = document()->lastBlock();
    for (QTextBlock block = document()->begin(); block.isValid() && lines.size() < Limit;
         block = block.next()) {
        const QString text = block.text();
        if (block == last && text.isEmpty())
            break;
        AppendRows(text, Limit - lines.size(), lines);
    }
    return lines;
}

void TMemo::SetText(const QString& Value) {
    if (Value == Text())
        return;
    setPlainText(Value);
    document()->setModified(false);
}

void TMemo::Clear() {
    clear();
    document()->setModified(false);
}

bool TMemo::Modified() const {
    return document()->isModified();
}

void TMemo::SetModified(bool Value) {
    document()->setModified(Value);
}

bool TMemo::canInsertFromMimeData(const QMimeData* Source) const {
    return Source != nullptr && Source->hasText();
}

void TMemo::LimitFileSize(std::int64_t MaxBytes,
                          std::function<std::int64_t(const QString&)> SizeOf) {
    FMaxBytes = MaxBytes;
    FSizeOf = std::move(SizeOf);
}

// Every character takes at least a byte in a file, so a text with more
// characters than the limit is refused without reckoning its size.
bool TMemo::Fits(const QString& Inserted) const {
    if (!FSizeOf)
        return true;
    const QTextCursor cursor = textCursor();
    const qsizetype start = cursor.selectionStart(), end = cursor.selectionEnd();
    // The document counts one character more than its text: the last block's
    // end.
    const qsizetype length = document()->characterCount() - 1 - (end - start) + Inserted.size();
    if (length > FMaxBytes)
        return false;
    QString after = Text();
    after.replace(start, end - start, Inserted);
    return FSizeOf(after) <= FMaxBytes;
}

// The text alone goes on to Qt's insertion, which then never meets a source
// without formats, nor one whose first format is not text.
void TMemo::insertFromMimeData(const QMimeData* Source) {
    if (!canInsertFromMimeData(Source))
        return;
    QMimeData text;
    text.setText(Source->text());
    if (!Fits(text.text())) {
        Application->ShowException(
            Exception(QStringLiteral("The text cannot be inserted: the program would then be "
                                     "more than %1 bytes (%2 MB) long as a file, the most a "
                                     "program file may have")
                          .arg(FMaxBytes)
                          .arg(FMaxBytes / (1024 * 1024))));
        return;
    }
    QPlainTextEdit::insertFromMimeData(&text);
}
