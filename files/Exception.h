#pragma once
// The platform's exception class. Handlers do not catch these: the
// application's message dispatch does, and shows the error box.
#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(const QString& Message)
        : FMessage(Message), FUtf8(Message.toUtf8().toStdString()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// A text that is not an integer (StrToInt).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, read, created or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};
class EFOpenError : public EFileError {
public:
    using EFileError::EFileError;
};
class EFCreateError : public EFileError {
public:
    using EFileError::EFileError;
};
