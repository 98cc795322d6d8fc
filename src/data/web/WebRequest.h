#pragma once
// The requests of the web-server transport: form fields, their encoding and the post itself.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/http/HttpClient.h"

namespace mercalis {

struct FormField {
  const char* name;
  QString value;
};

// One value of a form body: letters A-Z, a-z and digits as they are, a blank as "+", every
// other byte of the value's UTF-8 as "%" and two capital hexadecimal digits.
QByteArray formEncodeValue(const QString& value);

// "name=value&" for every field in order; names and empty values go as they are.
QByteArray formBody(const std::vector<FormField>& fields);

// Posts the fields over HTTP/1.0 as "application/x-www-form-urlencoded" and gives the reply body;
// a failed request or a status other than 2xx raises the client's error (which never holds a
// field's value: the values travel in the body only).
QByteArray postForm(HttpClient& client, const QString& url, const std::vector<FormField>& fields);

}  // namespace mercalis
