#pragma once
// The multi-line text box. Its lines are the rows it shows: a line wider
// than the box wraps onto further rows, and each row is a line of its own.
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>
#include <vector>

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* Parent = nullptr);

    // The rows as the box shows them, without line breaks. A last empty line
    // is left out, so an empty box has none.
    std::vector<QString> Lines();
    int LineCount() { return static_cast<int>(Lines().size()); }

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

private:
    void LayOutForReading();
};
