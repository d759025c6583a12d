// A Qt platform plugin, "crashing", that faults as Qt starts it: what a broken
// graphics driver or a broken platform library does inside QApplication's
// construction. It writes a line of its own to the error output first, as
// such a library often does on its way down. Loaded only by the test that
// names its folder in QT_QPA_PLATFORM_PLUGIN_PATH.

#include <qpa/qplatformintegrationplugin.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

class CrashingPlatformPlugin : public QPlatformIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "crashing_platform.json")

 public:
  QPlatformIntegration* create(const QString& /*key*/, const QStringList& /*parameters*/) override {
    static const char said[] = "crashing platform: starting, and faulting now\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said, sizeof said - 1);
    // A store to a field of a structure at a null address, as a library
    // that misses a failed allocation makes: a real fault, which the system
    // turns into SIGSEGV and the sanitizer build into its report.
    struct Connection {
      long id;
      int state;
    };
    volatile std::uintptr_t nowhere = 0;
    reinterpret_cast<volatile int*>(nowhere + offsetof(Connection, state))[0] = 1;
    return nullptr;
  }
};

#include "crashing_platform.moc"
