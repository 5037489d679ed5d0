// xterm.js, the terminal of VS Code and many web consoles, without a
// screen (@xterm/headless, with Unicode 11's widths), driven by
// resize_test.py through standard input and output, a JSON object a line
// each way. In: {"write": BASE64} the program's output; {"resize": [COLUMNS,
// ROWS]}; {"dump": true}. Out: {"done": N} once the Nth command in is
// carried out, with "rows" (the screen's rows, each with "wrapped" when it
// goes on from the row before) and "cursor" [ROW, COLUMN] for a dump; and
// {"answer": BASE64}, what the terminal says back, its answers to CSI 6n.
const { Terminal } = require('@xterm/headless');
const { Unicode11Addon } = require('@xterm/addon-unicode11');
const readline = require('readline');

const [columns, rows] = process.argv.slice(2).map(Number);
const term = new Terminal({ cols: columns, rows, allowProposedApi: true, scrollback: 1000 });
term.loadAddon(new Unicode11Addon());
term.unicode.activeVersion = '11';
term.onData((data) => {
  process.stdout.write(JSON.stringify({ answer: Buffer.from(data, 'utf8').toString('base64') }) + '\n');
});

let count = 0;
let queue = Promise.resolve();
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const command = JSON.parse(line);
  const n = ++count;
  queue = queue.then(() => new Promise((resolve) => {
    const done = (more) => {
      process.stdout.write(JSON.stringify({ done: n, ...more }) + '\n');
      resolve();
    };
    if (command.write !== undefined) {
      term.write(Buffer.from(command.write, 'base64'), () => done({}));
    } else if (command.resize !== undefined) {
      term.resize(command.resize[0], command.resize[1]);
      done({});
    } else if (command.dump) {
      const buffer = term.buffer.active;
      const shown = [];
      for (let i = 0; i < term.rows; i++) {
        const row = buffer.getLine(buffer.viewportY + i);
        shown.push({ text: row.translateToString(true), wrapped: row.isWrapped });
      }
      done({ rows: shown, cursor: [buffer.cursorY, buffer.cursorX] });
    }
  }));
});
