// The services API: the users of a security database.
#include <QByteArray>

#include "data/firebird/FbApi.h"
#include "data/firebird/FbCore.h"

namespace mercalis::fb {

using namespace Firebird;

namespace {

IProvider* provider() {
  static IProvider* instance = master()->getDispatcher();
  return instance;
}

// A service parameter block, disposed with its scope.
class ServiceBlock {
 public:
  // Kind chooses the layout: SPB_ATTACH for connecting, SPB_START for an action. The block keeps a
  // reference to status, which must therefore be declared before it and outlive it.
  ServiceBlock(Status& status, unsigned kind) : status_(status), builder_(util()->getXpbBuilder(&status, kind, nullptr, 0)) {}
  ~ServiceBlock() { builder_->dispose(); }
  ServiceBlock& tag(unsigned char tag) {
    builder_->insertTag(&status_, tag);
    return *this;
  }
  // An empty value is left out altogether, so an empty security database leaves the choice to the
  // engine. Returning the block lets the calls be chained.
  ServiceBlock& text(unsigned char tag, const QString& value) {
    if (!value.isEmpty()) builder_->insertString(&status_, tag, value.toUtf8().constData());
    return *this;
  }
  unsigned length() { return builder_->getBufferLength(&status_); }
  // The pointer belongs to the builder: use it while the block lives and insert nothing after
  // taking it.
  const unsigned char* buffer() { return builder_->getBuffer(&status_); }

 private:
  Status& status_;
  IXpbBuilder* builder_;
};

// An answer's length is a 16-bit number: a buffer of 64 KiB or more gets no answer at all.
constexpr unsigned kAnswerBytes = 32 * 1024;

// Low byte first, whatever the machine's own order: the bytes 2C 01 give 44 + 256 = 300.
unsigned readLength(const unsigned char* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

// The user names of an isc_info_svc_get_users answer: clusters of tagged items, texts with a
// two-byte length, numbers in four bytes.
QStringList parseUserNames(const QByteArray& data) {
  QStringList names;
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
  const unsigned char* end = p + data.size();
  // For the bytes "username tag, 06 00, SYSDBA" the tag is consumed, the length reads 6, p moves
  // by 2 and then by 6, and one name is added. First, middle and last names take the same steps
  // but are dropped.
  while (p < end) {
    const unsigned char tag = *p++;
    switch (tag) {
      case isc_spb_sec_username:
      case isc_spb_sec_firstname:
      case isc_spb_sec_middlename:
      case isc_spb_sec_lastname: {
        if (end - p < 2) throw Error(QStringLiteral("A resposta do servidor com os usuários está incompleta."));
        const unsigned length = readLength(p);
        p += 2;
        if (unsigned(end - p) < length) throw Error(QStringLiteral("A resposta do servidor com os usuários está incompleta."));
        if (tag == isc_spb_sec_username) names << QString::fromUtf8(reinterpret_cast<const char*>(p), int(length));
        p += length;
        break;
      }
      case isc_spb_sec_userid:
      case isc_spb_sec_groupid:
      case isc_spb_sec_admin:
        p += 4;
        break;
      default:
        // The size of an unknown item is not known either, so it cannot be stepped over and
        // reading stops with an error.
        throw Error(QStringLiteral("A resposta do servidor com os usuários não pôde ser lida."));
    }
  }
  return names;
}

}  // namespace

struct ServiceHandle::Impl {
  IService* service = nullptr;
  ~Impl() {
    // Null when attachServiceManager threw before anything was connected.
    if (!service) return;
    try {
      Status status;
      service->detach(&status);
    } catch (const FbException&) {
      // The engine frees the service only when the detach succeeds; after a failure our reference
      // is still to be dropped, and a destructor must not throw.
      service->release();
    }
  }

  // Starts an action and reads its output until the engine says it is done; the output of a
  // user listing is returned.
  QByteArray run(Status& status, ServiceBlock& action, unsigned char item) {
    // A service connection carries out the action on the server while this loop asks for its
    // output. Engine failures in start or query raise FbException through status, which the
    // callers translate with guarded.
    service->start(&status, action.length(), action.buffer());
    const unsigned char request[] = {item};
    QByteArray output;
    std::vector<unsigned char> buffer(kAnswerBytes);
    // An answer is the item byte, a two-byte length and the data. The pieces are joined before
    // anything is parsed, so a record divided between two answers does no harm.
    for (;;) {
      service->query(&status, 0, nullptr, sizeof request, request, unsigned(buffer.size()), buffer.data());
      const unsigned char* p = buffer.data();
      if (*p == isc_info_truncated)
        throw Error(QStringLiteral("A resposta do servidor não cabe em %1 bytes.").arg(kAnswerBytes));
      if (*p != item) return output;  // isc_info_end: nothing more
      const unsigned length = readLength(p + 1);
      // An empty piece also marks the end of the output; without this test the loop would go on
      // asking.
      if (length == 0) return output;
      // Skips the item byte and the two length bytes.
      output.append(reinterpret_cast<const char*>(p + 3), qsizetype(length));
    }
  }
};

ServiceHandle::ServiceHandle(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
ServiceHandle::~ServiceHandle() = default;

std::unique_ptr<ServiceHandle> ServiceHandle::attach(const QString& host, const QString& user, const QString& password) {
  return guarded([&] {
    Status status;
    ServiceBlock spb(status, IXpbBuilder::SPB_ATTACH);
    spb.text(isc_spb_user_name, user).text(isc_spb_password, password);
    // The host "srv" gives "srv:service_mgr", and an empty one gives plain "service_mgr" for the
    // embedded engine.
    const QByteArray name = (host.isEmpty() ? QString() : host + QLatin1Char(':')).toUtf8() + "service_mgr";
    auto impl = std::make_unique<Impl>();
    impl->service = provider()->attachServiceManager(&status, name.constData(), spb.length(), spb.buffer());
    return std::unique_ptr<ServiceHandle>(new ServiceHandle(std::move(impl)));
  });
}

QStringList ServiceHandle::userNames(const QString& securityDatabase) {
  return guarded([&] {
    Status status;
    ServiceBlock action(status, IXpbBuilder::SPB_START);
    // The action tag must come first in a start block, since it decides how the items after it are
    // read.
    action.tag(isc_action_svc_display_user).text(isc_spb_dbname, securityDatabase);
    return parseUserNames(d_->run(status, action, isc_info_svc_get_users));
  });
}

void ServiceHandle::addUser(const QString& name, const QString& password, const QString& securityDatabase) {
  guarded([&] {
    Status status;
    ServiceBlock action(status, IXpbBuilder::SPB_START);
    action.tag(isc_action_svc_add_user)
        .text(isc_spb_sec_username, name)
        .text(isc_spb_sec_password, password)
        .text(isc_spb_dbname, securityDatabase);
    // The text output is dropped, but reading it to the end matters: the call returns after the
    // action has finished, and an engine error reported meanwhile reaches the caller.
    d_->run(status, action, isc_info_svc_line);
  });
}

void ServiceHandle::deleteUser(const QString& name, const QString& securityDatabase) {
  guarded([&] {
    Status status;
    ServiceBlock action(status, IXpbBuilder::SPB_START);
    action.tag(isc_action_svc_delete_user).text(isc_spb_sec_username, name).text(isc_spb_dbname, securityDatabase);
    d_->run(status, action, isc_info_svc_line);
  });
}

}  // namespace mercalis::fb
