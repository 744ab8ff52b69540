#include "platform/StdCtrls.h"

#include "platform/Application.h"

#include <QTimer>
#include <QValidator>

namespace {

// Qt cuts an insertion at the box's maximum length before it asks the
// validator, so the maximum is one more than the longest text taken: a text
// that reaches it was cut, and the validator has the change undone.
class TLengthValidator : public QValidator {
public:
    TLengthValidator(int MaxLength, QString Refusal, QObject* Parent)
        : QValidator(Parent), FMaxLength(MaxLength), FRefusal(std::move(Refusal)) {}

    State validate(QString& Input, int&) const override {
        if (Input.size() <= FMaxLength)
            return Acceptable;
        // Shown once the box has undone the change, outside the key or paste
        // that made it.
        QTimer::singleShot(0, Application, [refusal = FRefusal] {
            Application->ShowException(Exception(refusal));
        });
        return Invalid;
    }

private:
    int FMaxLength;
    QString FRefusal;
};

} // namespace

void LimitLength(TEdit* Edit, int MaxLength, const QString& Refusal) {
    Edit->setMaxLength(MaxLength + 1);
    Edit->setValidator(new TLengthValidator(MaxLength, Refusal, Edit));
}
