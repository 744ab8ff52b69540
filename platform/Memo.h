#pragma once
// The multi-line text box. Its lines are the rows it shows: a line wider
// than the box wraps onto further rows, and each row is a line of its own.
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class QMimeData;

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
    void AppendRows(const QString& Line, std::size_t Wanted, std::vector<QString>& Rows) const;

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
    // MaxBytes is refused whole with the error box, and nothing is inserted.
    // Typing is not limited.
    void LimitFileSize(std::int64_t MaxBytes, std::function<std::int64_t(const QString&)> SizeOf);

protected:
    // Plain text only, by paste and by drop alike. Qt 6.4's own insertion
    // crashes on a clipboard that offers no format at all (an empty desktop
    // clipboard), and the box has no use for anything but text.
    bool canInsertFromMimeData(const QMimeData* Source) const override;
    void insertFromMimeData(const QMimeData* Source) override;

private:
    std::int64_t FMaxBytes = std::numeric_limits<std::int64_t>::max();
    std::function<std::int64_t(const QString&)> FSizeOf;

    bool Fits(const QString& Inserted) const;
    void LayOutForReading();
};
