// The browser's data package is packed from web/pack_assets.js's copy of assets/: the JSON must
// read back as the same values, text inside strings and numbers' spelling untouched, and the
// copy must follow the source (changed, added and removed files; the scene tools left out).
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { compactJson, packTree } = require('../../web/pack_assets.js');

function compactsToTheSameValues() {
  const cases = [
    ['{\n  "a": 1,\n  "b": [ 1, 2 ]\n}\n', '{"a":1,"b":[1,2]}'],
    ['{ "name": "Level 0  gate", "tag": "\\t tab" }', '{"name":"Level 0  gate","tag":"\\t tab"}'],
    ['{ "q": "say \\"hi there\\"", "next": 2 }', '{"q":"say \\"hi there\\"","next":2}'],
    ['{ "path": "C:\\\\ dir\\\\", "after": " x " }', '{"path":"C:\\\\ dir\\\\","after":" x "}'],
    ['[ 6.0, -0.0, 1e-7, 30000001192092896 ]', '[6.0,-0.0,1e-7,30000001192092896]'],
    ['{\r\n\t"crlf": "a b"\r\n}', '{"crlf":"a b"}'],
    ['{ "unicode": "é ✓ 車" }', '{"unicode":"é ✓ 車"}'],
  ];
  for (const [text, want] of cases) {
    const got = compactJson(text);
    assert.strictEqual(got, want, `compacting ${JSON.stringify(text)}`);
    assert.deepStrictEqual(JSON.parse(got), JSON.parse(text));
  }
}

function write(root, rel, text) {
  fs.mkdirSync(path.dirname(path.join(root, rel)), { recursive: true });
  fs.writeFileSync(path.join(root, rel), text);
}

function copyFollowsTheSource() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-pack-'));
  const source = path.join(root, 'assets'), dest = path.join(root, 'staged');
  try {
    write(source, 'scenes/1_menu.json', '{\n  "name": "Main  menu"\n}\n');
    write(source, 'scenes/tools/drives.py', 'print()\n');
    write(source, 'scenes/make.py', 'print()\n');
    write(source, 'audio/click.wav', 'RIFF  raw bytes\n');
    write(source, 'prefabs/old.json', '{ "id": 1 }');

    assert.deepStrictEqual(packTree(source, dest).sort(),
                           ['audio/click.wav', 'prefabs/old.json', 'scenes/1_menu.json'].map(p => path.normalize(p)));
    assert.strictEqual(fs.readFileSync(path.join(dest, 'scenes/1_menu.json'), 'utf8'), '{"name":"Main  menu"}');
    assert.strictEqual(fs.readFileSync(path.join(dest, 'audio/click.wav'), 'utf8'), 'RIFF  raw bytes\n');
    assert.ok(!fs.existsSync(path.join(dest, 'scenes/tools')), 'the scene tools stay out');
    assert.ok(!fs.existsSync(path.join(dest, 'scenes/make.py')), 'scripts stay out');

    // Nothing changed: nothing written. A change, an addition and a removal: each followed.
    assert.deepStrictEqual(packTree(source, dest), []);
    write(source, 'scenes/1_menu.json', '{ "name": "Menu" }');
    write(source, 'prefabs/new.json', '{ "id": 2 }');
    fs.rmSync(path.join(source, 'prefabs/old.json'));
    assert.deepStrictEqual(packTree(source, dest).sort(), ['prefabs/new.json', 'scenes/1_menu.json'].map(p => path.normalize(p)));
    assert.strictEqual(fs.readFileSync(path.join(dest, 'scenes/1_menu.json'), 'utf8'), '{"name":"Menu"}');
    assert.ok(!fs.existsSync(path.join(dest, 'prefabs/old.json')), 'a removed asset leaves the package');
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
}

compactsToTheSameValues();
copyFollowsTheSource();
console.log('pack_assets: ok');
