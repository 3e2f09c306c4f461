/*
 * Plays scripted keys into the machine by retrace, and sets mode 13h.
 */
#include "tests/support/machine_fixture.h"

#include "platform/api/video_bios.h"

void ScriptedObserver::RetraceBegins(uint32_t retrace) {
  // If Start() saw 100 retraces, retrace 101 counts as 1.
  const uint32_t counted = retrace - start_;
  for (const Key& key : keys_)
    if (key.retrace == counted) MachineStoreKeystroke(key.character, key.scan);
  if (onRetrace) onRetrace(counted);
}

void GraphicsMachineTest::SetUp() {
  MachineTest::SetUp();
  BiosSetVideoMode(0x13);
}
