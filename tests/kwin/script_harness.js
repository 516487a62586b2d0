// Runs a KWin script (standard input) against a made-up KWin workspace and
// prints what the script sent with callDBus, one JSON line per call, then
// the id of the window it made active and every window's frame. The workspace (argument 1) is JSON:
//   {"kwin": 5 or 6, "active": id, "screen": [w, h], "current": desktop,
//    "windows": [{"internalId", "caption", ..., "frameGeometry": [x, y, w, h],
//                 "bufferGeometry": [...], "desktop" (5) / "desktops" (6)}]}
// listed in the order they came, as KWin lists them.
'use strict';
const fs = require('node:fs');
const vm = require('node:vm');

const scenario = JSON.parse(process.argv[2]);
const rect = (r) => (r ? { x: r[0], y: r[1], width: r[2], height: r[3] } : undefined);
const desktops = [{ id: 'desk-1' }, { id: 'desk-2' }];
const windows = scenario.windows.map((w) => {
  const c = { ...w, frameGeometry: rect(w.frameGeometry), bufferGeometry: rect(w.bufferGeometry) };
  if (scenario.kwin === 6 && w.desktops) c.desktops = w.desktops.map((d) => desktops[d - 1]);
  return c;
});
let active = windows.find((w) => w.internalId === scenario.active) || null;
const size = { width: scenario.screen[0], height: scenario.screen[1] };
const workspace = scenario.kwin === 6
  ? {
      windowList: () => windows,
      get activeWindow() { return active; },
      set activeWindow(w) { active = w; },
      currentDesktop: desktops[(scenario.current || 1) - 1],
      virtualScreenSize: size,
    }
  : {
      clientList: () => windows,
      get activeClient() { return active; },
      set activeClient(w) { active = w; },
      currentDesktop: scenario.current || 1,
      displaySize: size,
    };
const calls = [];
const context = {
  workspace,
  print: () => {},
  callDBus: (service, path, iface, method, ...args) => calls.push({ service, path, iface, method, args }),
};
vm.runInNewContext(fs.readFileSync(0, 'utf8'), context);
for (const call of calls) console.log(JSON.stringify(call));
const frames = {};
for (const w of windows) {
  const f = w.frameGeometry;
  frames[w.internalId] = [f.x, f.y, f.width, f.height];
}
console.log(JSON.stringify({ active: active ? active.internalId : null,
                             minimized: active ? active.minimized === true : null, frames }));
