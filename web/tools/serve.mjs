// Serves the browser build's folder on this machine only, and prints the
// address. `node serve.mjs DIR [PORT]`; a taken port moves on to the next.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Resolves with the server and its address once it listens.
export function startServer(rootDir, port = 8080, host = '127.0.0.1') {
  const root = path.resolve(rootDir);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-store',
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', (e) => {
      if (e.code === 'EADDRINUSE' && port < 65535) {
        port += 1;
        server.listen(port, host);
        return;
      }
      reject(e);
    });
    server.on('listening', () => {
      const shown = host === '0.0.0.0' ? 'localhost' : host;
      resolve({ server, url: `http://${shown}:${server.address().port}/` });
    });
    server.listen(port, host);
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2] || 'build-web/site';
  const port = Number(process.argv[3] || process.env.PORT || 8080);
  startServer(dir, port, process.env.HOST || '127.0.0.1').then(
    ({ url }) => console.log(`Neon Tunnel: ${url}`),
    (e) => {
      console.error(`serve: ${e.message}`);
      process.exit(1);
    });
}
