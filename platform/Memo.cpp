#include "platform/Memo.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>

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

std::vector<QString> TMemo::Lines() {
    LayOutForReading();
    std::vector<QString> lines;
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    const QTextBlock last = document()->lastBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (block == last && text.isEmpty())
            break;
        // Blocks outside the view are laid out only when asked for.
        if (layout)
            layout->ensureBlockLayout(block);
        const QTextLayout* rows = block.layout();
        if (rows == nullptr || rows->lineCount() == 0) {
            lines.push_back(text);
            continue;
        }
        for (int i = 0; i < rows->lineCount(); ++i) {
            const QTextLine row = rows->lineAt(i);
            lines.push_back(text.mid(row.textStart(), row.textLength()));
        }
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
