// The JSON form of a declaration, as qarv-cli build reads it.

#include "FuzzKit.h"
#include "model/DeclClasses.h"
#include "model/JsonIO.h"
#include "storage/DateTime.h"

#include <QJsonObject>

// Each input is parsed as JSON and applied over a new document dated 2012-03-01, then sized and
// written back to JSON, all inside FuzzKit::refusalsAllowed. fromRawData wraps the fuzzer's bytes
// without copying them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzKit::app();
    FuzzKit::refusalsAllowed([&] {
        const QJsonObject root = JsonIO::ParseObject(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
            QStringLiteral("fuzz.json"));
        mTDeclaration d;
        d.InitAsNewDocument(TDateTime::fromYmd(2012, 3, 1));
        d.FromJson(root);
        d.ComputeFileSize();
        d.ToJson();
    });
    return 0;
}
