#pragma once
// The multi-line text box. Its lines are the rows it shows: a line wider
// than the box wraps onto further rows, and each row is a line of its own.
#include <QFont>
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>
#include <QTextOption>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class QMimeData;
class QPainter;
class QKeyEvent;
class QInputMethodEvent;

// What the rows of a box depend on: its font, text option and the width of
// a row. A value, so that rows can be laid out away from the box, on any
// thread (quintape-run lays out files on several).
struct TRowShape {
    QFont Font;
    QTextOption Option;
    qreal Width = 0;
};

// The rows of one line of text (no line break in it) as a box of Shape
// shows it, at most Wanted of them, appended to Rows.
void AppendRows(const TRowShape& Shape, const QString& Line, std::size_t Wanted,
                std::vector<QString>& Rows);

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* Parent = nullptr);

    // The rows as the box shows them, without line breaks, at most Limit of
    // them. A last empty line is left out, so an empty box has none. Only the
    // rows asked for are laid out, so a caller that needs no more than a few
    // hundred rows pays for those alone, however long the text.
    std::vector<QString> Lines(std::size_t Limit = std::numeric_limits<std::size_t>::max());
    int LineCount() { return static_cast<int>(Lines().size()); }
    // The rows of one line of text (no line break in it) as the box would
    // show it, at most Wanted of them, appended to Rows. Needs no text in
    // the box, only its width and font: quintape-run reads files through a
    // box it never shows. Lines must have been called once before.
    void AppendRows(const QString& Line, std::size_t Wanted, std::vector<QString>& Rows) const {
        ::AppendRows(RowShape(), Line, Wanted, Rows);
    }
    TRowShape RowShape() const;

    // The whole text, lines joined by "\n". Not toPlainText, which gives a
    // no-break space as a plain one.
    QString Text() const {
        return document()
            ->toRawText()
            .replace(QChar::ParagraphSeparator, u'\n')
            .replace(QChar::LineSeparator, u'\n');
    }
    // Replaces the whole text and clears the modified mark; a text equal to
    // the current one leaves the box and its mark untouched.
    void SetText(const QString& Value);
    void Clear();

    bool Modified() const;
    void SetModified(bool Value);

    // A paste or drop that would make SizeOf(the whole text) larger than
    // MaxBytes is refused whole with the error box, and nothing is inserted;
    // a key or an input method's commit with a beep.
    void LimitFileSize(std::int64_t MaxBytes, std::function<std::int64_t(const QString&)> SizeOf);
    // No paste, drop, keystroke or input method makes more lines than
    // MaxLines, or a line longer than MaxLineLength characters: a paste is
    // refused whole with the error box, a key with a beep. The box lays out
    // a long line without spaces in a time that grows with its square.
    void LimitLines(qsizetype MaxLines, qsizetype MaxLineLength);
    // A paste or drop that would give more rows than MaxRows is refused
    // whole with the error box, saying that the text would never fit What.
    void LimitRows(std::size_t MaxRows, const QString& What);

    // Characters for which IsMarked is true get a visible mark, as code
    // editors show control and format characters: a tab an arrow, a space
    // other than the plain one a bracket under it, a character of no width
    // a bar between its neighbours, any other a frame. The text and its
    // layout stay as they are.
    void MarkCharacters(std::function<bool(char32_t)> IsMarked);

protected:
    void paintEvent(QPaintEvent* Event) override;
    // Shift+Enter and Ctrl+Enter break the line as Enter does: the machine
    // reads the box's lines, and a soft line break would join two of them.
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    // Plain text only, by paste and by drop alike. Qt 6.4's own insertion
    // crashes on a clipboard that offers no format at all (an empty desktop
    // clipboard), and the box has no use for anything but text.
    bool canInsertFromMimeData(const QMimeData* Source) const override;
    void insertFromMimeData(const QMimeData* Source) override;

private:
    std::int64_t FMaxBytes = std::numeric_limits<std::int64_t>::max();
    std::function<std::int64_t(const QString&)> FSizeOf;
    qsizetype FMaxLines = std::numeric_limits<qsizetype>::max();
    qsizetype FMaxLineLength = std::numeric_limits<qsizetype>::max();
    std::size_t FMaxRows = std::numeric_limits<std::size_t>::max();
    QString FRowsWhat;
    std::function<bool(char32_t)> FMarked;

    // Whether replacing the characters from Start to End by Inserted keeps
    // the text within MaxBytes, or within the line limits and MaxBytes.
    bool Fits(qsizetype Start, qsizetype End, const QString& Inserted) const;
    bool KeepsLimits(qsizetype Start, qsizetype End, const QString& Inserted) const;
    // Why replacing the characters from Start to End by Inserted would break
    // the line limits; empty when it would not.
    QString LinesRefusal(qsizetype Start, qsizetype End, const QString& Inserted) const;
    QString RowsRefusal(const QString& Inserted);
    bool KeyKeepsLimits(const QKeyEvent* Event) const;
    void LayOutForReading();
    void PaintMarks(QPainter& Painter, const QRect& Area);
};
