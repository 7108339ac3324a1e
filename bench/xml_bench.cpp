// Hostile documents for the element tree: each must be read (or refused) in
// time and memory that grow in step with its size. The peak resident memory
// of the process is reported with each; run one at a time
// (--benchmark_filter) to see an attack's own peak.

#include "xml/xmltree.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace zs;

namespace {

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Reads `xml` in every iteration; `ok` says whether it is to be read or refused.
void Read(benchmark::State& state, const QByteArray& xml, bool ok)
{
    for (auto _ : state) {
        XmlDocument document;
        if (document.setContent(xml) != ok)
            state.SkipWithError("unexpected result");
        benchmark::DoNotOptimize(document.documentElement().textView().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * xml.size());
    state.counters["peakMB"] = PeakMegabytes();
}

// One element whose text is 50,000 one-character pieces between processing instructions.
void BM_TextOfManyPieces(benchmark::State& state)
{
    static const QByteArray xml = "<a>" + QByteArray("x<?p?>").repeated(50000) + "</a>";
    Read(state, xml, true);
}
BENCHMARK(BM_TextOfManyPieces)->Unit(benchmark::kMillisecond);

// A name of 10,000 pieces of 100 characters between comments.
void BM_NameOfManyLongPieces(benchmark::State& state)
{
    static const QByteArray xml =
        "<projectname>" + (QByteArray(100, 'n') + "<!---->").repeated(10000) + "</projectname>";
    Read(state, xml, true);
}
BENCHMARK(BM_NameOfManyLongPieces)->Unit(benchmark::kMillisecond);

// Text beside 50,000 children whose attribute values are decoded.
void BM_TextBesideManyChildren(benchmark::State& state)
{
    static const QByteArray xml = "<a>" + QByteArray("x<b c='&amp;'/>").repeated(50000) + "</a>";
    Read(state, xml, true);
}
BENCHMARK(BM_TextBesideManyChildren)->Unit(benchmark::kMillisecond);

QByteArray ManyAttributes()
{
    QByteArray xml = "<a";
    for (int i = 0; i < 150000; ++i)
        xml += " a" + QByteArray::number(i) + "=\"\"";
    return xml + "/>";
}

// 150,000 attributes on one element.
void BM_ManyAttributes(benchmark::State& state)
{
    static const QByteArray xml = ManyAttributes();
    Read(state, xml, true);
}
BENCHMARK(BM_ManyAttributes)->Unit(benchmark::kMillisecond);

// Elements nested 100,000 deep: refused.
void BM_DeepNesting(benchmark::State& state)
{
    static const QByteArray xml = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
    Read(state, xml, false);
}
BENCHMARK(BM_DeepNesting)->Unit(benchmark::kMillisecond);

// A closing tag that does not match an element name of 16 MB: refused with a short message.
void BM_LongNameMismatch(benchmark::State& state)
{
    static const QByteArray xml = "<" + QByteArray(16 << 20, 'n') + "></b>";
    Read(state, xml, false);
}
BENCHMARK(BM_LongNameMismatch)->Unit(benchmark::kMillisecond);

QByteArray Oversized()
{
    QByteArray xml;
    xml.reserve(XmlDocument::MaxSize + 1);
    xml.append("<a>").append(XmlDocument::MaxSize - 6, 'x').append("</a>");
    return xml;
}

// A document one byte above the largest one read: refused.
void BM_OversizedDocument(benchmark::State& state)
{
    static const QByteArray xml = Oversized();
    Read(state, xml, false);
}
BENCHMARK(BM_OversizedDocument)->Unit(benchmark::kMillisecond);

} // namespace
