// app.h
#pragma once
