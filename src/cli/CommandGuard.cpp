/*
 * Runs a command body so that each caught failure prints one message on err and yields exit code
 * 2. Carriage returns in messages become new lines, and a conversion error shows the storage
 * bad-format text.
 */
#include "CommandGuard.h"

#include "model/JsonIO.h"
#include "storage/StreamDef.h"

QString ConsoleText(QString message) {
    return message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

int RunGuarded(QTextStream& err, const std::function<int()>& body) {
    try {
        return body();
    } catch (const mEPrivBase& e) {
        err << ConsoleText(e.message()) << Qt::endl;
    } catch (const EConvertError&) {
        err << StorageMessages::kBadFormat << Qt::endl;
    } catch (const EJsonError& e) {
        err << e.message() << Qt::endl;
    } catch (const std::exception& e) {
        err << ConsoleText(QString::fromUtf8(e.what())) << Qt::endl;
    }
    return 2;
}
