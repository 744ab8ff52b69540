#include "platform/Memo.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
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

// The characters that the box's document takes for line breaks, and the
// breaks of other systems, as the plain line breaks the machine reads.
QString WithPlainLineBreaks(QString Text) {
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const char16_t c : {u'\r', u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'})
        Text.replace(QChar(c), u'\n');
    return Text;
}

// Control held with a key (but not with AltGr, which is Control and Alt)
// types nothing; the keypad's keys count as any other.
bool ControlShortcut(const QKeyEvent* Event) {
    const Qt::KeyboardModifiers modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::ControlModifier ||
           modifiers == (Qt::ShiftModifier | Qt::ControlModifier);
}

// Whether the box inserts the key's text, as Qt's text boxes decide it:
// printable characters, format characters (which some layouts type with
// Control), private use characters, characters beyond the BMP (a surrogate
// pair, which is no printable QChar), and a tab.
bool TypesText(const QKeyEvent* Event) {
    const QString text = Event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    if (ControlShortcut(Event))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate()) || c == u'\t';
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
TRowShape TMemo::RowShape() const {
    const QTextDocument* doc = document();
    TRowShape shape{doc->defaultFont(), doc->defaultTextOption(), 0};
    // As the box's own layout reckons the width of its rows.
    qreal width = viewport()->width();
    if (width <= 0)
        width = qreal(INT_MAX);
    width -= 2 * doc->documentMargin();
    if (shape.Option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        width -= QFontMetrics(shape.Font).horizontalAdvance(QChar(0x21B5));
    shape.Width = width;
    return shape;
}

void AppendRows(const TRowShape& Shape, const QString& Line, std::size_t Wanted,
                std::vector<QString>& Rows) {
    if (Line.isEmpty()) {
        Rows.push_back(Line);
        return;
    }
    qsizetype length = std::min<qsizetype>(Line.size(), 1024);
    for (;;) {
        // Never between the two halves of a surrogate pair.
        if (length < Line.size() && Line[length].isLowSurrogate())
            ++length;
        const bool whole = length == Line.size();
        const std::vector<TRow> rows =
            LayOutRows(whole ? Line : Line.left(length), Shape.Font, Shape.Option, Shape.Width, Wanted);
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

// Every character takes at least a byte in a file, and none more than four
// (UTF-16's line break, CR LF, is four), so only a text between the two is
// converted to reckon its size.
bool TMemo::Fits(qsizetype Start, qsizetype End, const QString& Inserted) const {
    if (!FSizeOf)
        return true;
    // The document counts one character more than its text: the last block's
    // end.
    const qsizetype length = document()->characterCount() - 1 - (End - Start) + Inserted.size();
    if (length > FMaxBytes)
        return false;
    if (4 * static_cast<std::int64_t>(length) + 4 <= FMaxBytes)
        return true;
    QString after = Text();
    after.replace(Start, End - Start, Inserted);
    return FSizeOf(after) <= FMaxBytes;
}

void TMemo::LimitLines(qsizetype MaxLines, qsizetype MaxLineLength) {
    FMaxLines = MaxLines;
    FMaxLineLength = MaxLineLength;
}

void TMemo::LimitRows(std::size_t MaxRows, const QString& What) {
    FMaxRows = MaxRows;
    FRowsWhat = What;
}

// Only what the change makes worse is refused, so that a text beyond the
// limits can always be shortened.
QString TMemo::LinesRefusal(qsizetype Start, qsizetype End, const QString& Inserted) const {
    if (FMaxLines == std::numeric_limits<qsizetype>::max() &&
        FMaxLineLength == std::numeric_limits<qsizetype>::max())
        return {};
    const QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(Start), last = doc->findBlock(End);
    const qsizetype prefix = Start - first.position();
    const qsizetype suffix = last.position() + last.length() - 1 - End;
    qsizetype oldLongest = 0;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        oldLongest = std::max<qsizetype>(oldLongest, block.length() - 1);
        if (block == last)
            break;
    }
    const QStringList pieces = Inserted.split(u'\n');
    qsizetype longest = pieces.size() == 1 ? prefix + pieces.front().size() + suffix
                                           : std::max(prefix + pieces.front().size(),
                                                      pieces.back().size() + suffix);
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i)
        longest = std::max(longest, pieces[i].size());
    if (longest > FMaxLineLength && longest > oldLongest)
        return QStringLiteral("a line would then have %1 characters, more than the %2 that a "
                              "line of the box may have")
            .arg(longest)
            .arg(FMaxLineLength);

    // A last empty line is no line of the box.
    const auto lastIsEmpty = [&](bool After) {
        if (last != doc->lastBlock())
            return doc->lastBlock().length() == 1;
        if (!After)
            return last.length() == 1;
        return (pieces.size() == 1 ? prefix + pieces.front().size() : pieces.back().size()) +
                   suffix ==
               0;
    };
    const qsizetype oldLines = doc->blockCount() - lastIsEmpty(false);
    const qsizetype lines = doc->blockCount() - (last.blockNumber() - first.blockNumber()) +
                            (pieces.size() - 1) - lastIsEmpty(true);
    if (lines > FMaxLines && lines > oldLines)
        return QStringLiteral("the box would then have %1 lines, more than the %2 it may hold")
            .arg(lines)
            .arg(FMaxLines);
    return {};
}

// The rows are counted as the box would lay them out, but only as far as
// the limit: the cost follows the rows, never the length of the text.
QString TMemo::RowsRefusal(const QString& Inserted) {
    if (FMaxRows == std::numeric_limits<std::size_t>::max())
        return {};
    LayOutForReading();
    const QTextCursor cursor = textCursor();
    QString after = Text();
    after.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                  Inserted);
    if (static_cast<std::size_t>(after.count(u'\n')) > FMaxRows + 1)
        return FRowsWhat;
    std::vector<QString> rows;
    qsizetype start = 0;
    while (start < after.size() && rows.size() <= FMaxRows) {
        qsizetype end = after.indexOf(u'\n', start);
        if (end < 0)
            end = after.size();
        AppendRows(after.mid(start, end - start), FMaxRows + 1 - rows.size(), rows);
        start = end + 1;
    }
    return rows.size() > FMaxRows ? FRowsWhat : QString();
}

bool TMemo::KeyKeepsLimits(const QKeyEvent* Event) const {
    const QTextCursor cursor = textCursor();
    qsizetype start = cursor.selectionStart(), end = cursor.selectionEnd();
    const int key = Event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return LinesRefusal(start, end, QStringLiteral("\n")).isEmpty();
    // Deleting at the end or the start of a line joins it with the next or
    // the one before; deleting a word or the rest of a line there joins
    // them alike.
    const bool backwards = key == Qt::Key_Backspace;
    if (backwards || key == Qt::Key_Delete || Event->matches(QKeySequence::Cut) ||
        Event->matches(QKeySequence::DeleteEndOfLine)) {
        if (start == end) {
            if (backwards)
                start = std::max<qsizetype>(0, start - 1);
            else
                end = std::min<qsizetype>(end + 1, document()->characterCount() - 1);
        }
        return LinesRefusal(start, end, QString()).isEmpty();
    }
    if (!TypesText(Event))
        return true;
    return KeepsLimits(start, end, Event->text());
}

bool TMemo::KeepsLimits(qsizetype Start, qsizetype End, const QString& Inserted) const {
    return LinesRefusal(Start, End, Inserted).isEmpty() && Fits(Start, End, Inserted);
}

void TMemo::keyPressEvent(QKeyEvent* Event) {
    const Qt::KeyboardModifiers modifiers = Event->modifiers();
    const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    if (enter && !isReadOnly() && (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) &&
        !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        QKeyEvent plain(Event->type(), Event->key(), modifiers & Qt::KeypadModifier,
                        QStringLiteral("\r"), Event->isAutoRepeat(), Event->count());
        keyPressEvent(&plain);
        Event->setAccepted(plain.isAccepted());
        return;
    }
    if (!isReadOnly() && !KeyKeepsLimits(Event)) {
        QApplication::beep();
        Event->accept();
        return;
    }
    // Qt types the text of Control with a keypad key (Ctrl and the keypad's
    // plus gives "+"): the key goes on without it, as a shortcut.
    if ((modifiers & Qt::KeypadModifier) && ControlShortcut(Event) && !Event->text().isEmpty() &&
        Event->text().front().category() != QChar::Other_Format) {
        QKeyEvent textless(Event->type(), Event->key(), modifiers, QString(),
                           Event->isAutoRepeat(), Event->count());
        QPlainTextEdit::keyPressEvent(&textless);
        Event->setAccepted(textless.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(Event);
}

// A commit beyond the limits is dropped with a beep; the composition goes on.
void TMemo::inputMethodEvent(QInputMethodEvent* Event) {
    if (!isReadOnly() && !Event->commitString().isEmpty()) {
        const QTextCursor cursor = textCursor();
        qsizetype start = cursor.selectionStart(), end = cursor.selectionEnd();
        if (Event->replacementLength() > 0) {
            start = cursor.position() + Event->replacementStart();
            end = start + Event->replacementLength();
        }
        const QString commit = WithPlainLineBreaks(Event->commitString());
        if (!KeepsLimits(start, end, commit)) {
            QApplication::beep();
            QInputMethodEvent composing(Event->preeditString(), Event->attributes());
            QPlainTextEdit::inputMethodEvent(&composing);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(Event);
}

// The text alone goes on to Qt's insertion, which then never meets a source
// without formats, nor one whose first format is not text. Its line breaks
// are plain ones: a line separator would show two lines where the machine
// reads one.
void TMemo::insertFromMimeData(const QMimeData* Source) {
    if (!canInsertFromMimeData(Source))
        return;
    QMimeData text;
    text.setText(WithPlainLineBreaks(Source->text()));
    const QTextCursor cursor = textCursor();
    QString refusal = RowsRefusal(text.text());
    if (refusal.isEmpty())
        refusal = LinesRefusal(cursor.selectionStart(), cursor.selectionEnd(), text.text());
    if (!refusal.isEmpty()) {
        Application->ShowException(
            Exception(QStringLiteral("The text cannot be inserted: %1").arg(refusal)));
        return;
    }
    if (!Fits(cursor.selectionStart(), cursor.selectionEnd(), text.text())) {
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

void TMemo::MarkCharacters(std::function<bool(char32_t)> IsMarked) {
    FMarked = std::move(IsMarked);
    viewport()->update();
}

void TMemo::paintEvent(QPaintEvent* Event) {
    QPlainTextEdit::paintEvent(Event);
    if (!FMarked)
        return;
    QPainter painter(viewport());
    PaintMarks(painter, Event->rect());
}

namespace {

// The mark of one character whose glyph spans Cell (its width may be none).
void PaintMark(QPainter& Painter, char32_t Code, const QRectF& Cell) {
    const qreal left = Cell.left(), right = Cell.right(), bottom = Cell.bottom() - 1;
    if (Code == U'\t') {
        const qreal middle = Cell.center().y();
        Painter.drawLine(QPointF(left + 1, middle), QPointF(right - 2, middle));
        Painter.drawLine(QPointF(right - 5, middle - 3), QPointF(right - 2, middle));
        Painter.drawLine(QPointF(right - 5, middle + 3), QPointF(right - 2, middle));
    } else if (Cell.width() < 2) {
        // Between its neighbours, over the whole row, with a foot.
        Painter.drawLine(QPointF(left, Cell.top() + 1), QPointF(left, bottom));
        Painter.drawLine(QPointF(left - 2, bottom), QPointF(left + 2, bottom));
    } else if (QChar::isSpace(Code)) {
        Painter.drawPolyline(QPolygonF({QPointF(left + 1, bottom - 3), QPointF(left + 1, bottom),
                                        QPointF(right - 1, bottom), QPointF(right - 1, bottom - 3)}));
    } else {
        Painter.drawRect(Cell.adjusted(0.5, 1.5, -0.5, -1.5));
    }
}

} // namespace

// Where the box's own paint put each character: the block's place in the
// view, its layout's position and the character's place on its row.
void TMemo::PaintMarks(QPainter& Painter, const QRect& Area) {
    Painter.setPen(QPen(QColor(0xD0, 0x10, 0x10), 1));
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(offset);
        if (bounds.top() > Area.bottom())
            break;
        if (!block.isVisible() || bounds.bottom() < Area.top())
            continue;
        const QTextLayout* layout = block.layout();
        const QPointF origin = bounds.topLeft() + layout->position();
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t code = text[i].unicode();
            qsizetype length = 1;
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text[i], text[i + 1]);
                length = 2;
            }
            if (FMarked(code)) {
                const QTextLine row = layout->lineForTextPosition(static_cast<int>(i));
                if (row.isValid()) {
                    const qreal x1 = row.cursorToX(static_cast<int>(i));
                    const qreal x2 = row.cursorToX(static_cast<int>(i + length));
                    PaintMark(Painter, code,
                              QRectF(origin.x() + std::min(x1, x2), origin.y() + row.y(),
                                     std::abs(x2 - x1), row.height()));
                }
            }
            i += length - 1;
        }
    }
}
