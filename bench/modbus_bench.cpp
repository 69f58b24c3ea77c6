// One Modbus exchange as a device window runs it: the request built and written, the reply framed
// byte by byte, checked against the request (address, function, byte count, CRC), decoded and
// published into the channel row. And the codec's parts alone.
#include <benchmark/benchmark.h>

#include "bench/replay_port.h"
#include "devices/framework/device_engine.h"
#include "devices/modbus/ei_bisynch.h"
#include "devices/modbus/modbus_crc.h"
#include "devices/modbus/modbus_frames.h"
#include "devices/modbus/modbus_members.h"
#include "devices/modbus/modbus_entries.h"
#include "devices/modbus/register_values.h"

namespace vantrel {
namespace {

const std::string kFloatReply = modbus::withCrc(std::string("\x01\x04\x04\x41\xC8\x00\x00", 7));

void BM_ModbusExchangePublished(benchmark::State& state) {
  bench::ReplayPort port(kFloatReply);
  ManualClock clock;
  DeviceEngine engine(modbus::makeModbusInstrument(*modbus::findModbusMember("TTalvickFFi3Window")), port, clock);
  engine.setPortName("COM1");
  engine.start();  // the first request is written
  for (auto _ : state) {
    port.arm();
    engine.tick();                   // reply framed, checked, decoded, published
    clock.advance(500);
    engine.runDueActions();          // the next request built and written
  }
  benchmark::DoNotOptimize(engine.rows()[0].value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModbusExchangePublished);

void BM_RtuRequestBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(modbus::rtuRead(1, modbus::kReadInput, 0x8004, 2));
}
BENCHMARK(BM_RtuRequestBuild);

void BM_RtuReplyCheckAndDecode(benchmark::State& state) {
  const std::string request = modbus::rtuRead(1, modbus::kReadInput, 0x8004, 2);
  for (auto _ : state) {
    const modbus::Reply r = modbus::checkRtuReply(request, kFloatReply);
    benchmark::DoNotOptimize(modbus::decodeValue(modbus::ValueKind::Float, r.data));
  }
}
BENCHMARK(BM_RtuReplyCheckAndDecode);

void BM_Crc16(benchmark::State& state) {
  const std::string bytes(static_cast<std::size_t>(state.range(0)), '\x5A');
  for (auto _ : state) benchmark::DoNotOptimize(modbus::crc16(bytes));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc16)->Arg(6)->Arg(256);

void BM_BisynchReplyValue(benchmark::State& state) {
  const std::string body = "PV25.00\x03";
  const std::string reply = "\x02" + body + static_cast<char>(bisynch::bcc(body));
  for (auto _ : state) benchmark::DoNotOptimize(bisynch::replyValue(reply, "PV"));
}
BENCHMARK(BM_BisynchReplyValue);

}  // namespace
}  // namespace vantrel
