'use strict';
// The files of deploy/, as the tools that take them read them: the package manager's
// manifests against its published schemas, the playbook through the configuration-management
// tool's own syntax check and its module's documented options, and every file against the
// program's own exit codes and switches (as `--help` prints them) and the guide's table of
// what each code means to each tool. Each check is also run on a broken copy, which it must
// refuse.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const Ajv = require('ajv');
const addFormats = require('ajv-formats');
const YAML = require('yaml');

const root = path.resolve(__dirname, '../..');
const deploy = path.join(root, 'deploy');
const binDir = process.env.KORVANE_BIN_DIR || path.join(root, 'build/bin');
const schemaDir = process.env.KORVANE_WINGET_SCHEMAS || path.resolve(root, '../shared/schemas/winget/1.12.0');

const read = (file) => fs.readFileSync(path.join(deploy, file), 'utf8');
const WINGET = {
  version: 'winget/Korvane.KorvaneAntivirus.yaml',
  installer: 'winget/Korvane.KorvaneAntivirus.installer.yaml',
  defaultLocale: 'winget/Korvane.KorvaneAntivirus.locale.en-US.yaml',
};
const ENDPOINT = 'endpoint-management/win32-app.json';
const PLAYBOOK = 'configuration-management/korvane-antivirus.yml';
const SCRIPT = 'chocolatey/tools/chocolateyInstall.ps1';

// The program's version, exit codes and switches, from its usage.
const program = (() => {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-deploy-'));
  try {
    const usage = execFileSync(path.join(binDir, 'korvaneupdater'), ['--help'],
      { env: { HOME: home, PATH: '/usr/bin:/bin' } }).toString();
    const version = /^Korvane Antivirus Updater (\d+),(\d+),(\d+),(\d+)$/m.exec(usage);
    assert.ok(version, usage);
    const codesText = usage.split('\nExit codes:\n')[1].split('\n\n')[0];
    const codes = [...codesText.matchAll(/^ {2}(\d+) +\S/gm)].map((m) => Number(m[1]));
    assert.ok(codes.length >= 5, usage);
    const switches = new Set(usage.match(/--[a-z][a-z-]*/g));
    return { version: version.slice(1).join('.'), codes, switches };
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
})();

// The guide's table of what each code means to each tool.
const table = (() => {
  const guide = fs.readFileSync(path.join(root, 'docs/deployment.md'), 'utf8');
  const section = guide.split('### What each code means to each tool\n')[1];
  assert.ok(section, 'docs/deployment.md has no table of what each code means to each tool');
  const rows = section.trim().split('\n\n')[0].split('\n').slice(2).map((line) => line.split('|').slice(1, -1).map((c) => c.trim()));
  const token = (cell) => (/^`(\w+)`/.exec(cell) || [])[1];
  return rows.map(([code, , winget, endpoint, configuration, script]) => ({
    code: Number(code),
    winget: token(winget),
    endpoint: token(endpoint),
    playbookExpected: configuration.startsWith('expected'),
    playbookRepeated: configuration.startsWith('repeated'),
    scriptValid: script.startsWith('valid'),
  }));
})();

const sorted = (values) => [...values].sort((a, b) => a - b);
const codesWhere = (keep) => sorted(table.filter(keep).map((row) => row.code));

// The switches a command line uses, each of them one of the program's.
function switchFaults(commandLine, required) {
  const faults = [];
  for (const used of commandLine.match(/--[a-z][a-z-]*/g) || []) {
    if (!program.switches.has(used)) faults.push(`${used} is not a switch of the program`);
  }
  for (const needed of required) {
    if (!commandLine.includes(needed)) faults.push(`${needed} is missing from: ${commandLine}`);
  }
  return faults;
}

// The package manager's manifests: each valid by its schema, and the facts in them.
const ajv = new Ajv({ allErrors: true, strict: false });
addFormats(ajv);
ajv.addFormat('long', { type: 'number', validate: Number.isInteger });
const schemas = Object.fromEntries(Object.keys(WINGET).map((type) => [type,
  ajv.compile(JSON.parse(fs.readFileSync(path.join(schemaDir, `manifest.${type}.1.12.0.json`), 'utf8')))]));

function wingetFaults(texts) {
  const faults = [];
  const manifests = {};
  for (const [type, text] of Object.entries(texts)) {
    const manifest = YAML.parse(text);
    manifests[type] = manifest;
    if (!schemas[type](manifest)) faults.push(`${type}: ${ajv.errorsText(schemas[type].errors)}`);
    if (manifest.ManifestType !== type) faults.push(`${type}: ManifestType ${manifest.ManifestType}`);
    if (manifest.PackageVersion !== program.version) faults.push(`${type}: PackageVersion ${manifest.PackageVersion}`);
    if (manifest.PackageIdentifier !== manifests.version?.PackageIdentifier) faults.push(`${type}: another PackageIdentifier`);
  }
  const installer = manifests.installer;
  const expected = Object.fromEntries(table.filter((row) => row.winget).map((row) => [row.code, row.winget]));
  const declared = Object.fromEntries((installer.ExpectedReturnCodes || []).map((c) => [c.InstallerReturnCode, c.ReturnResponse]));
  try {
    assert.deepEqual(declared, expected);
  } catch {
    faults.push(`ExpectedReturnCodes ${JSON.stringify(declared)}, the guide: ${JSON.stringify(expected)}`);
  }
  if (installer.InstallerSuccessCodes) faults.push('InstallerSuccessCodes would make 3010 a plain success');
  if (installer.InstallerType !== 'exe') faults.push(`InstallerType ${installer.InstallerType}`);
  const modes = sorted(installer.InstallModes || []).join();
  if (modes !== 'interactive,silent,silentWithProgress') faults.push(`InstallModes ${modes}`);
  const switches = installer.InstallerSwitches || {};
  const wanted = { Silent: '--silent', SilentWithProgress: '--passive', InstallLocation: '"--install-dir=<INSTALLPATH>"',
    Log: '"--log=<LOGPATH>"' };
  for (const [name, value] of Object.entries(wanted)) {
    if (switches[name] !== value) faults.push(`InstallerSwitches.${name} is ${switches[name]}, not ${value}`);
    faults.push(...switchFaults(switches[name] || '', []));
  }
  // Placeholders only where the value is not ours to know.
  const placeholders = Object.values(texts).join('\n').split('\n')
    .filter((line) => /<[A-Z-]+>/.test(line.replace(/<INSTALLPATH>|<LOGPATH>/g, '')) || /\b0{64}\b/.test(line));
  const allowed = /^\s*(InstallerUrl: https:\/\/<DOWNLOAD-HOST>\/|InstallerSha256: '0{64}'$)/;
  for (const line of placeholders) if (!allowed.test(line)) faults.push(`a placeholder: ${line.trim()}`);
  return faults;
}

const ENDPOINT_TYPES = new Set(['success', 'softReboot', 'hardReboot', 'retry', 'failed']);
function endpointFaults(text) {
  const app = JSON.parse(text);
  const faults = [];
  const declared = Object.fromEntries(app.returnCodes.map((c) => [c.returnCode, c.type]));
  const expected = Object.fromEntries(table.map((row) => [row.code, row.endpoint]));
  try {
    assert.deepEqual(declared, expected);
  } catch {
    faults.push(`returnCodes ${JSON.stringify(declared)}, the guide: ${JSON.stringify(expected)}`);
  }
  for (const { returnCode, type } of app.returnCodes) {
    if (!ENDPOINT_TYPES.has(type)) faults.push(`${returnCode}: no return-code type ${type}`);
    if (!Number.isInteger(returnCode)) faults.push(`${returnCode} is not a number`);
  }
  for (const line of [app.installCommandLine, app.uninstallCommandLine]) {
    if (!/^korvaneupdater\.exe /.test(line || '')) faults.push(`not the program: ${line}`);
    faults.push(...switchFaults(line || '', ['--silent', '"--log=']));
  }
  return faults;
}

// The playbook by the configuration-management tool itself (offline), and the facts in it.
let moduleOptions;
function playbookFaults(text) {
  const faults = [];
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-playbook-'));
  try {
    const file = path.join(folder, 'playbook.yml');
    fs.writeFileSync(file, text);
    const env = { ...process.env, ANSIBLE_HOME: folder, ANSIBLE_LOCAL_TEMP: folder, ANSIBLE_NOCOLOR: '1' };
    const check = spawnSync('ansible-playbook', ['--syntax-check', '-i', 'localhost,', file], { env, encoding: 'utf8' });
    if (check.error) throw check.error;
    if (check.status !== 0) faults.push(`syntax check: ${check.stderr.trim()}`);
    if (!moduleOptions) {
      const doc = JSON.parse(execFileSync('ansible-doc', ['-j', 'ansible.windows.win_package'], { env }).toString());
      moduleOptions = new Set(Object.keys(doc['ansible.windows.win_package'].doc.options));
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  let plays;
  try {
    plays = YAML.parse(text);
  } catch (error) {
    return [...faults, String(error)];
  }
  const tasks = plays.flatMap((play) => play.tasks || []);
  const runs = tasks.filter((task) => task['ansible.windows.win_package']);
  if (runs.length === 0) faults.push('no win_package task');
  const first = runs[0] || {};
  for (const run of runs) {
    const options = run['ansible.windows.win_package'];
    for (const name of Object.keys(options)) if (!moduleOptions.has(name)) faults.push(`win_package has no option ${name}`);
    faults.push(...switchFaults(options.arguments || '', ['--silent', '"--log=']));
  }
  const codes = sorted(first['ansible.windows.win_package']?.expected_return_code || []);
  const expected = codesWhere((row) => row.playbookExpected);
  if (codes.join() !== expected.join()) faults.push(`expected_return_code ${codes}, the guide: ${expected}`);
  for (const row of table.filter((r) => r.playbookRepeated)) {
    if (!new RegExp(`rc != ${row.code}\\b`).test(first.until || '')) faults.push(`${row.code} is not repeated`);
  }
  // Every expected code other than a success is acted on by a restart of the playbook's own.
  const restarts = tasks.filter((task) => 'ansible.windows.win_reboot' in task).map((task) => String(task.when));
  for (const code of expected.filter((c) => c !== 0)) {
    if (!restarts.some((when) => when.includes(`== ${code}`))) faults.push(`no restart for ${code}`);
  }
  return faults;
}

function scriptFaults(text) {
  const faults = [];
  const valid = /validExitCodes\s*=\s*@\(([^)]*)\)/.exec(text);
  const codes = valid ? sorted(valid[1].split(',').map(Number)) : [];
  const expected = codesWhere((row) => row.scriptValid);
  if (codes.join() !== expected.join()) faults.push(`validExitCodes ${codes}, the guide: ${expected}`);
  const failures = /\$failures = @\{([^}]*)\}/.exec(text);
  const named = failures ? sorted([...failures[1].matchAll(/^\s*(\d+)\s*=/gm)].map((m) => Number(m[1]))) : [];
  const others = codesWhere((row) => !row.scriptValid);
  if (named.join() !== others.join()) faults.push(`the failures named: ${named}, the guide: ${others}`);
  const silent = /silentArgs\s*=\s*"([^\n]*)"\n/.exec(text);
  faults.push(...switchFaults(silent ? silent[1] : '', ['--silent', '`"--log=']));
  if (!/fileType\s*=\s*'exe'/.test(text)) faults.push('not an exe installer');
  return faults;
}

const files = () => ({
  winget: Object.fromEntries(Object.entries(WINGET).map(([type, file]) => [type, read(file)])),
  endpoint: read(ENDPOINT),
  playbook: read(PLAYBOOK),
  script: read(SCRIPT),
});

test('the guide says what every exit code of the program means to each tool', () => {
  assert.deepEqual(sorted(table.map((row) => row.code)), sorted(program.codes));
  for (const row of table) assert.ok(ENDPOINT_TYPES.has(row.endpoint), `${row.code}: ${row.endpoint}`);
});

test('every file of deploy/ holds the program\'s codes and switches and is taken by its tool', () => {
  const { winget, endpoint, playbook, script } = files();
  assert.deepEqual(wingetFaults(winget), []);
  assert.deepEqual(endpointFaults(endpoint), []);
  assert.deepEqual(playbookFaults(playbook), []);
  assert.deepEqual(scriptFaults(script), []);
});

test('each check refuses a broken copy', async (t) => {
  const { winget, endpoint, playbook, script } = files();
  const broken = (text, from, to) => {
    assert.ok(text.includes(from), from);
    return text.replace(from, to);
  };
  const cases = [
    ['a response the schema does not know', () => wingetFaults({ ...winget,
      installer: broken(winget.installer, 'ReturnResponse: diskFull', 'ReturnResponse: diskIsFull') }), /ReturnResponse/],
    ['a code left out of the manifest', () => wingetFaults({ ...winget, installer: broken(winget.installer,
      '- InstallerReturnCode: 350\n  ReturnResponse: rebootRequiredForInstall\n', '') }), /ExpectedReturnCodes/],
    ['a switch the program does not have', () => wingetFaults({ ...winget,
      installer: broken(winget.installer, 'SilentWithProgress: --passive', 'SilentWithProgress: --quiet') }), /--quiet/],
    ['another version', () => wingetFaults({ ...winget,
      version: broken(winget.version, `PackageVersion: ${program.version}`, 'PackageVersion: 12.10.150.0') }), /PackageVersion/],
    ['a placeholder besides the address and the checksum', () => wingetFaults({ ...winget,
      defaultLocale: broken(winget.defaultLocale, 'Publisher: Korvane', 'Publisher: <PUBLISHER>') }), /placeholder/],
    ['a code left out of the return-code list', () => endpointFaults(broken(endpoint,
      '    { "returnCode": 112, "type": "failed" }', '    { "returnCode": 1603, "type": "failed" }')), /returnCodes/],
    ['a return-code type the service does not know', () => endpointFaults(broken(endpoint,
      '"type": "hardReboot"', '"type": "reboot"')), /no return-code type reboot/],
    ['a module name misspelt', () => playbookFaults(broken(playbook, 'ansible.windows.win_reboot:', 'ansible.windows.win_restart:')),
      /syntax check/],
    ['an option the module does not have', () => playbookFaults(broken(playbook, 'expected_return_code: [0, 3010, 350]',
      'expected_return_codes: [0, 3010, 350]')), /no option expected_return_codes/],
    ['a code left out of the task', () => playbookFaults(broken(playbook, 'expected_return_code: [0, 3010, 350]',
      'expected_return_code: [0, 3010]')), /expected_return_code/],
    ['a code left out of the script\'s valid codes', () => scriptFaults(broken(script, 'validExitCodes = @(0, 3010)',
      'validExitCodes = @(0)')), /validExitCodes/],
    ['a failure left unnamed in the script', () => scriptFaults(broken(script, "  112  = 'not enough disk space'\n", '')),
      /failures named/],
  ];
  for (const [name, faults, expected] of cases) {
    await t.test(name, () => {
      const found = faults();
      assert.ok(found.some((fault) => expected.test(fault)), `${expected} not among: ${JSON.stringify(found)}`);
    });
  }
});
